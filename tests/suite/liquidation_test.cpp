/*
 * Exercises the helpers that payroll procedures share: quoting values and dates for SQL, reading
 * user variables and parameters, drawing consecutive numbers, finding salaries, adding up
 * payments, describing structure codes and applying a group's visibility rules. Most of them take
 * their input from the context, its globals and its table buffers, so a test first sets those,
 * then calls the helper and looks at the result, the buffer or the database.
 */
#include <algorithm>
#include <future>
#include <numeric>

#include "suite/liquidation/consecutives.h"
#include "suite/liquidation/parameters.h"
#include "suite/liquidation/salaries.h"
#include "suite/liquidation/sql_text.h"
#include "suite/liquidation/structure.h"
#include "suite/liquidation/user_variables.h"
#include "suite/liquidation/visibility.h"
#include "suite/tables/tables.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

class LiquidationTest : public test::ProcedureTest {};

TEST_F(LiquidationTest, ALiteralReachesTheDatabaseAsOneValue) {
    for (const char* value : {"O'Neil", "' OR '1'='1", " a\\'; --", "\"?ñ"}) {
        execute("DELETE FROM DTR");
        // The value is filled to 40 characters before it is quoted, yet it must read back as it
        // was, with its quotes, backslash and question mark neither ending the literal nor acting
        // as a placeholder.
        execute("INSERT INTO DTR (INDICE) VALUES (" + FNSQLFMT(pad(value, 40)) + ")");
        EXPECT_THAT(query("SELECT INDICE FROM DTR"), Rows({{value}}));
    }
}

TEST_F(LiquidationTest, DateLiteralsFollowTheSettingUnlessItIsAmbiguous) {
    // Only @D10 changes the literal here. No picture, @D6 and a text that is no picture all give
    // the eight digits.
    const std::pair<const char*, const char*> cases[] = {
        {"", "'20250307'"}, {"@D10", "'2025/03/07'"}, {"@D6", "'20250307'"}, {"x", "'20250307'"}};
    for (const auto& [picture, literal] : cases) {
        set_user_variable(ctx, "Sys:FormatFecha", picture);
        EXPECT_EQ(DateLiteral(ctx)(Date::from(2025, 3, 7)), literal) << picture;
    }
}

TEST_F(LiquidationTest, OnlyCommasBetweenComparedColumnsBecomeJoins) {
    // These commas must stay: one separates the values of a list, one the arguments of a function,
    // and one lies inside a quoted text that even looks like a comparison.
    const std::string rest =
        " AND EMP.AREA IN ('a','b') AND ISNULL(EMP.AREA,EMP.DPTO) <> 'it''s A,B = C'";
    glo.FILTRADO =
        "EMP.TIPO_NOM,EMP.CLASE_NOM  >= '0102' AND (EMP:TIPO_NOM,EMP:CLASE_NOM<='9')" + rest;
    // The filter is rewritten in place. Both spellings of a column, with a point and with a colon,
    // are joined.
    ODRIVERPEGAR(ctx);
    EXPECT_EQ(
        glo.FILTRADO,
        "EMP.TIPO_NOM +EMP.CLASE_NOM  >= '0102' AND (EMP:TIPO_NOM +EMP:CLASE_NOM<='9')" + rest);
}

TEST_F(LiquidationTest, AUserVariableGivesItsDefaultUntilItHoldsAValue) {
    const auto read = [&] { return LEERVSV(ctx, "Rqau:Año", 0, "", "Numerica", "7"); };
    EXPECT_EQ(read(), "7");
    // The name differs from the first only in case, Ñ included, and zero counts as a value, so the
    // default no longer applies.
    set_user_variable(ctx, "RQAU:AÑO", "0 ");
    EXPECT_EQ(read(), "0");
    // A blank value counts as none, and the default returns.
    set_user_variable(ctx, "Rqau:Año", " ");
    EXPECT_EQ(read(), "7");
    // The patterns accept either case of the last letter, so the three spellings together must
    // have left a single row.
    EXPECT_EQ(count("VSV WHERE IDVARIABLE LIKE 'R%O' OR IDVARIABLE LIKE 'R%o'"), 1);
}

TEST_F(LiquidationTest, ConsecutivesBelongToTheUnitOfWorkOfTheDatabaseInHand) {
    auto& destination = add_company("02", "Destino");
    auto& cns = table<dat::CNS>();
    // From here the CNS buffer points at the other company's database, and the numbers are drawn
    // there.
    cns.set_owner(destination.database.owner());
    glo.MODULO = "PRUEBA";
    EXPECT_EQ(OGENCNS(ctx), 1);
    {
        // Leaving the block without a commit undoes the draw of 2, so the next draw gives 2 again
        // and not 3.
        const db::UnitOfWork abandoned(cns.connection());
        EXPECT_EQ(OGENCNS(ctx), 2);
    }
    // The year comes first and the number follows, filled with zeros to eight digits.
    EXPECT_EQ(draw_yearly_number(ctx, "PRUEBA"), "202500000002");
    EXPECT_EQ(cns.CONSECUTIVO, 2);
    EXPECT_THAT(destination.query("SELECT CONSECUTIVO FROM CNS WHERE MODULO_ = 'PRUEBA'"),
                Rows({{2}}));
    // The company that the test started in must not have been touched.
    EXPECT_EQ(count("CNS WHERE MODULO_ = 'PRUEBA'"), 0);
}

// Each context has a connection of its own, as another process would.
TEST_F(LiquidationTest, NoConsecutiveIsGivenTwice) {
    std::vector<int> numbers(4 * 25);
    std::vector<std::future<void>> clerks;
    for (auto first = numbers.begin(); first != numbers.end(); first += 25) {
        // Each task writes only its own 25 places of the vector, which therefore needs no lock.
        clerks.push_back(std::async(std::launch::async, [this, first] {
            Context own(process);
            own.glo.MODULO = "NUEVO";
            std::generate_n(first, 25, [&] { return OGENCNS(own); });
        }));
    }
    // get() waits for the task and also rethrows what it threw, so a failed draw fails the test.
    for (auto& clerk : clerks) clerk.get();
    std::vector<int> expected(numbers.size());
    std::iota(expected.begin(), expected.end(), 1);
    std::ranges::sort(numbers);
    // Sorted, the draws must be exactly 1 to 100: no number repeated and none skipped.
    EXPECT_EQ(numbers, expected);
}

TEST_F(LiquidationTest, TheCurrentSalaryRowIsThatOfTheEmployeesDateAndNumber) {
    auto& emp = table<dat::EMP>();
    auto& hsl = table<dat::HSL>();
    hsl.EMPLEADO = emp.EMPLEADO = "100";
    hsl.F_AUMENTO = emp.F_ULT_SALAR = Date::from(2025, 1, 1);
    // The three rows share employee and date, so only the number kept in the employee's row can
    // tell them apart. It is taken from the middle one, which neither a first nor a last match
    // would find.
    for (const int salary : {1000, 2000, 3000}) {
        hsl.SALARIO = salary;
        hsl.add();
        if (salary == 2000) emp.CNSHSL = hsl.CNSHSL;
    }
    EXPECT_EQ(O_CNSHSL(ctx), 0);
    EXPECT_EQ(hsl.SALARIO, 2000);
    emp.EMPLEADO = "200";
    // When no row is found the result is not zero and the salary of the previous search is cleared
    // from the buffer.
    EXPECT_NE(O_CNSHSL(ctx), 0);
    EXPECT_EQ(hsl.SALARIO, 0);
}

TEST_F(LiquidationTest, AccumulatesAGroupingBySignAndPercentBetweenTwoDays) {
    // PRO adds A in full and half of B, and subtracts C. D belongs to another grouping and must
    // not count.
    for (const char* row : {"'PRO', 'A', '+', 100", "'PRO', 'B', '+', 50", "'PRO', 'C', '-', 100",
                            "'OTRO', 'D', '+', 100"}) {
        execute("INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES (" +
                std::string(row) + ")");
    }
    const Date from = Date::from(2025, 1, 1);
    const Date to = Date::from(2025, 1, 31);
    const struct {
        const char* employee;
        const char* code;
        DateTime paid;
        double amount;
    } payments[] = {
        {"100", "A", {from}, 1000},   {"100", "B", {to, time_of_day(18, 30)}, 301},
        {"100", "C", {to}, 20},       {"100", "A", {from - 1, time_of_day(23, 59)}, 5000},
        {"100", "A", {to + 1}, 5000}, {"100", "D", {to}, 5000},
        {"200", "A", {to}, 0.1},      {"200", "A", {to}, 0.2},
        {"200", "C", {to}, 0.3},
    };
    auto& acu = table<dat::ACU>();
    for (const auto& payment : payments) {
        acu.EMPLEADO = payment.employee;
        acu.CONCEPTO = payment.code;
        // The position in the array, 0 to 8, gives each payment a PERIODO of its own.
        acu.PERIODO = std::to_string(&payment - payments);
        acu.F_P = payment.paid;
        acu.VALOR = payment.amount;
        acu.HORAS = 8;
        acu.add();
    }
    const auto sum = [&](const char* employee, Accumulated kind) {
        return O_SALPRO(ctx, "PRO", employee, "01", "01", from, to, kind);
    };
    // 1000 + 301 × 50% − 20 = 1130.5.
    EXPECT_EQ(sum("100", Accumulated::amount), 1130.5);
    // Hours follow the same signs and percentages: 8 + 4 − 8 = 4.
    EXPECT_EQ(sum("100", Accumulated::hours), 4);
    // In binary floating point 0.1 + 0.2 − 0.3 leaves a tiny remainder, so an exact zero needs
    // decimal sums or rounding.
    EXPECT_EQ(sum("200", Accumulated::amount), 0);
    EXPECT_EQ(sum("300", Accumulated::amount), 0);
}

TEST_F(LiquidationTest, StructureValuesComeFromTheTableThatTheirLevelNames) {
    execute("INSERT INTO DTR (INDICE, IND_CIA) VALUES ('CCosto', 0)");
    execute("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('CCosto', '10', 'Común')");
    for (const char* row : {"'01', 'Ajeno'", "'02', 'Propio'"}) {
        execute("INSERT INTO DTX (INDICE, CODIGO, CDGCIA, DESCRIPCION) VALUES ('CCosto', '10', " +
                std::string(row) + ")");
    }
    // Code 10 exists in DTS and, for two companies, in DTX. IND_CIA decides: 0 reads the common
    // table, 1 reads the row of the company in CIAUSR.
    glo.CIAUSR = "02";
    EXPECT_EQ(structure_description(ctx, "Ccosto", "10"), "Común");
    execute("UPDATE DTR SET IND_CIA = 1");
    EXPECT_EQ(structure_description(ctx, "Ccosto", "10"), "Propio");
    EXPECT_EQ(structure_description(ctx, "Ccosto", "11"), "");
    EXPECT_EQ(VERDTR(ctx, "Ninguno"), "");
    // The stored row holds 1 by now, so 0 means that the failed search left a blank buffer and not
    // the row read before.
    EXPECT_EQ(table<dat::DTR>().IND_CIA, 0);
}

TEST_F(LiquidationTest, EveryClassificationIsAColumnThatAnUpdateCanSet) {
    for (const std::string movements : {"MLQ", "ACU", "NVN"}) {
        // The queue is emptied so that the 21 rows counted below belong to this table alone.
        glo.QCL.clear();
        O_CREARQCL(ctx, movements);
        EXPECT_THAT(glo.QCL.rows, SizeIs(21));
        for (const Criterion& row : glo.QCL.rows) {
            // The statement needs no row to change: a column that does not exist is enough to make
            // it fail.
            EXPECT_NO_THROW(execute("UPDATE " + movements + " SET " + row.CAMPO + " = 'X'"));
        }
    }
}

TEST_F(LiquidationTest, MissingCellsAndYearsAreBlank) {
    execute("INSERT INTO WADV (TABLA, VALOR, VARIABLE_, DATO) VALUES ('Tgcat', 'A', 'MAX', '9.5')");
    execute("INSERT INTO ESSO (ANO, PARAMETRO, VALOR) VALUES ('2031', 'SALARIOS', 1423500)");
    EXPECT_EQ(VERTGE(ctx, "Tgcat", "A", "MAX"), "9.5");
    EXPECT_EQ(VERTGE(ctx, "Tgcat", "A", ""), "");
    EXPECT_EQ(LEERESSO_P(ctx, "2031", "SALARIOS"), "1423500");
    EXPECT_EQ(LEERESSO_P(ctx, "2032", "SALARIOS"), "");
}

TEST_F(LiquidationTest, AGroupSeesOnlyWhatItsRulesAllow) {
    company.hire("100");
    company.hire("200");
    // The three rules do not read alike: the first is a condition for the employees that may be
    // seen, while the other two list the concepts and payrolls that are hidden.
    set_user_variable(ctx, "Self:NOM:Empleados", "EMP.EMPLEADO = '100' OR EMP.EMPLEADO = '300'");
    set_user_variable(ctx, "Self:NOM:Conceptos", "0100, 0200");
    set_user_variable(ctx, "Self:NOM:Nominas", "0102");
    // The user is not in the group NOM yet, so its rules restrict nothing.
    EXPECT_EQ(employee_restriction(ctx, "SPRE"), "");
    EXPECT_TRUE(sees_employee(ctx, "200") && sees_concept(ctx, "0200") &&
                sees_payroll(ctx, "0102"));

    kev.GRUPO = "NOM";
    EXPECT_THAT(employee_restriction(ctx, "SPRE"), StartsWith("EMP.EMPLEADO = '100'"));
    // Codes are compared whole: "020" stays visible although "0200" is in the list.
    EXPECT_TRUE(sees_employee(ctx, "100") && sees_concept(ctx, "020") && sees_payroll(ctx, "0101"));
    EXPECT_FALSE(sees_employee(ctx, "200") || sees_concept(ctx, "0200") ||
                 sees_payroll(ctx, "0102"));

    // A rule that the database cannot evaluate hides the employee instead of showing everybody.
    set_user_variable(ctx, "Self:NOM:Empleados", "EMP.NO_EXISTE = 1");
    EXPECT_FALSE(sees_employee(ctx, "100"));
}

}  // namespace
}  // namespace rqau
