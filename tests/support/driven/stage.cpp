/*
 * Spells the codes and names of a small company and stores that company in a test database. Both
 * casts come from the same patterns in cast_spelt, which takes the speller as an argument: tamed
 * for the plain cast, and the identity for the hostile one. The Stage constructor then enters
 * payrolls, social security, cost centres, concepts and three employees in one unit of work. The
 * later methods add a second company or set the globals that a window may find.
 */
#include "support/driven/stage.h"

#include <algorithm>
#include <iterator>

namespace rqau::test {
namespace {

using namespace std::literals;

// Each sign, and the letter that stands for it in the plain cast: quotes, wildcards, separators,
// control characters, and letters that Windows-1252 has ("€") and has not.
constexpr std::pair<std::string_view, char> kSigns[] = {
    {"'", 'Q'},  {"%", 'P'},  {"_", 'U'},  {";", 'Y'},    {"-", 'G'},  {"|", 'B'},
    {",", 'C'},  {"/", 'S'},  {"\\", 'A'}, {"\"", 'H'},   {".", 'T'},  {":", 'D'},
    {"?", 'Z'},  {"[", 'K'},  {"]", 'R'},  {"\0"sv, 'N'}, {"\t", 'J'}, {"\r", 'M'},
    {"\n", 'L'}, {"\f", 'F'}, {"ł", 'W'},  {"Ω", 'V'},    {"€", 'E'},  {"😀", 'X'}};

Date march(int day) {
    return Date::from(2025, 3, day);
}

// The leading digit keeps the codes of a kind apart and in order, whatever the signs after it
// become. The speller is a plain function pointer, so a lambda given here cannot capture.
Cast cast_spelt(std::string (*spell)(std::string)) {
    const auto two = [&](const std::string& rest) {
        return Cast::Two{spell("1" + rest), spell("2" + rest)};
    };
    const auto three = [&](char first, const std::string& rest) {
        // The sum of a char and an int is an int, which cannot be joined to a string without the
        // cast. '4' gives the digits 4, 5 and 6; a first digit above '7' would run past '9'.
        const auto code = [&](int index) { return spell(static_cast<char>(first + index) + rest); };
        return Cast::Three{code(0), code(1), code(2)};
    };
    // Employee 0 is "1';--%_|,]\t€" in the hostile cast and "1QYGGPUBCRJE" in the plain one. The
    // name needs its s suffix: it contains a zero byte, at which a string made from a plain
    // literal would end.
    return {.employees = three('1', "';--%_|,]\t€"),
            .documents = three('4', "\\'\"?:../%['\r\n]Ω"),
            .new_codes = three('7', "%';--Ñ\f,|]'"),
            .types = two("'"),
            .classes = two("%"),
            .concepts = two("'_,"),
            .oficios = two("';--%|"),
            .relations = two("'"),
            .cost_centres = two("',|?:"),
            .groupings = two("';Ñ"),
            .agreements = two("';--_"),
            .motive = spell("'%"),
            .entity = spell("'%_"),
            .bank = spell("'_|"),
            .name = spell("O'Ñu\";--\r\n\t]Ω€😀\f\0%_|,./\\?:['ñ"s)};
}

}  // namespace

Cast Cast::plain() {
    return cast_spelt(tamed);
}

Cast Cast::hostile() {
    return cast_spelt([](std::string text) { return text; });
}

// Puts one letter in place of each sign, however many bytes the sign has, so the text may shrink
// as it goes. The letter is no sign itself, and the loop steps past it. "1'_," becomes "1QUC".
std::string Cast::tamed(std::string text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Taken again on each pass, since a replacement changes the text that the view looks into.
        const std::string_view rest = std::string_view(text).substr(at);
        // An empty sign would match everywhere, which is why the table spells the zero byte as
        // "\0"sv, with its length of one.
        const auto* sign = std::ranges::find_if(
            kSigns, [&](const auto& each) { return rest.starts_with(each.first); });
        if (sign != std::end(kSigns)) text.replace(at, sign->first.size(), 1, sign->second);
    }
    return text;
}

// The helpers read the cast, which is set before the body begins. Hiring comes last because it
// uses the payrolls, cost centres and concepts entered before it.
Stage::Stage(Cast its_cast) : cast(std::move(its_cast)) {
    db::UnitOfWork furnishing(ctx.database());
    set_up_payrolls();
    set_up_social_security();
    company.add("TMT", {{"COD_MOTIVO", cast.motive}, {"MOTIVO", cast.name}});
    company.level("CCosto", {cast.cost_centres[0], cast.cost_centres[1]});
    for (const std::string& code : cast.concepts) company.earning(code, cast.name);
    for (int index = 0; index < 3; ++index) hire(index);
    furnishing.commit();
}

void Stage::set_up_payrolls() {
    for (const std::string& payroll_class : cast.classes) {
        // Each class of the first type has two periods, 1 to 15 and 16 to 31 March, and only the
        // first is given the two states.
        company.payroll(cast.types[0], payroll_class)
            .period({2025, 3, 1}, march(1), march(15), {{"ESTADO", "1"}, {"ESTADO_TUR", "1"}})
            .period({2025, 3, 2}, march(16), march(31));
    }
    company.payroll(cast.types[1], cast.classes[0], 30).period({2025, 3, 1}, march(1), march(31));
}

void Stage::set_up_social_security() {
    company.add("PSS", {{"NOV_INGRESO", "ING"}, {"NOV_RETIRO", "RET"}});
    company.add("CAT", {{"CNSCAT", 1},
                        {"TIPO", "I"},
                        {"ANO", "2025"},
                        {"MES", "03"},
                        {"F_INI", march(1)},
                        {"F_FIN", march(30)}});
    // hire puts everyone in branch "01", so "02" is a branch without people.
    for (const char* branch : {"01", "02"}) {
        company.add("ESV", {{"EMP_SS", cast.entity}, {"SUCURSAL", branch}, {"SERVICIO", "01"}});
    }
}

// Indexes 0, 1 and 2 give groups 0, 0 and 1 and salaries of one, two and three million. The oficio
// goes by index > 0 instead, which gives 0, 1 and 1.
void Stage::hire(int index) {
    const int group = index / 2;
    const double salary = 1'000'000.0 * (index + 1);
    Fields movement = PayPeriod{2025, 3, 1}.fields();
    movement.insert(movement.end(), {{"CONCEPTO", cast.concepts[0]}, {"VALOR", salary}});
    // The surname begins with index + 1, so that people who share the cast's one name still
    // differ.
    company
        .hire(cast.employees[index],
              {{"DOCTO_IDENT", cast.documents[index]},
               {"APELLIDO", std::to_string(index + 1) + std::string(cut(cast.name, 24))},
               {"NOMBRE", cut(cast.name, 20)},
               {"TIPO_NOM", cast.types[0]},
               {"CLASE_NOM", cast.classes[group]},
               {"OFICIO", cast.oficios[index > 0]},
               {"REL_SINDICAL", cast.relations[group]},
               {"CCOSTO", cast.cost_centres[group]},
               {"DIVISION", "01"}})
        .with_salary(salary)
        .accumulated(cast.concepts[0], {2025, 3, 1}, salary, 120)
        .accumulated(cast.concepts[1], {2025, 3, 2}, 50'000, 8)
        .has("MLQ", movement)
        .has("EMPV", {{"CONVENIO", cast.agreements[0]}, {"SALARIO", salary}})
        .has("ESE", {{"EMP_SS", cast.entity}, {"SUCURSAL", "01"}, {"SERVICIO", "01"}})
        .has("NVS", {{"ANO", "2025"}, {"MES", "03"}});
}

void Stage::add_second_company() {
    // Only the address is kept, without ownership, and databases() reads through it; null means
    // that there is no second company.
    second_ = &add_company("02", cast.name);
}

std::vector<TestDatabase*> Stage::databases() {
    if (second_ == nullptr) return {&database};
    return {&database, &second_->database};
}

void Stage::leave_payroll_and_periods() {
    glo.TIPO_NOM = cast.types[0];
    glo.CLASE_NOM = cast.classes[0];
    // From 01 to 02 these cover the two half-month periods that set_up_payrolls gives this
    // payroll.
    glo.ANO = glo.ANO_H = "2025";
    glo.MES = glo.MES_H = "03";
    glo.PRD = "01";
    glo.PRD_H = "02";
}

}  // namespace rqau::test
