// OIMPTXT: imports salaries ("Normal") or salary vectors ("Asignaturas") from a text file. A line
// that cannot be applied changes nothing and is told in the run log.
#include <algorithm>
#include <set>
#include <tuple>

#include "module/increases/engines.h"
#include "module/increases/pay_cycle.h"
#include "module/increases/salary_history.h"
#include "module/increases/text_file_lines.h"
#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/shell/remembered.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "platform/os/file.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/consecutives.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/process.h"

namespace rqau {
namespace increases {
namespace {

// These reasons start with a blank because reject() joins them straight to the employee's code.
constexpr std::string_view kBadDate = " fecha no valida";
constexpr std::string_view kBadNumber = " valor no valido";
constexpr std::string_view kNoSalary = " sin salario Calculado";
// His line was read, but a failure undid or stopped its changes.
constexpr std::string_view kNotImported = " no importado por un error";

// The bar of "Asignaturas" takes a line to be this long.
constexpr int kBytesPerLine = 60;

// Reads the file line by line and applies it in one of two ways. Normal writes a salary for each
// line; Asignaturas writes a vector for each line, or first gathers the vectors from several
// lines. Each line or gathered vector is applied in its own unit, so a failure costs only that
// one. The methods pass the employee on through the EMP buffer, which find_employee or a fetch
// must fill before anything is written.
class TextFileImport {
public:
    explicit TextFileImport(Context& context) : ctx(context) {}

    void run();

private:
    bool open_file(std::string_view caption, int width);
    std::optional<PayCycle> find_employee(const std::string& code);
    void reject(std::string_view why) { reject(emp.EMPLEADO.str(), why); }
    // By the code in the file: after a failure, the buffer may hold somebody else.
    void reject(std::string_view code, std::string_view why) {
        log.line(words(" Errores: Empleado ", clip(code), why));
    }
    // A trace about the employee in hand and the date of his new salary.
    template <class... Pieces>
    void trace(std::string_view place, Date date, const Pieces&... pieces) {
        log.trace(place, clip(emp.EMPLEADO), " EMP:F_Ult_Salar ", date, pieces...);
    }

    void IMPORTAR_NORMAL();
    bool import_salary(const ATX& line);
    void SUBIR_VARIABLE_TRABAJADOR(double value);
    void write_salary(Date date, double salary);

    void IMPORTAR_ASIGNATURAS();
    bool admit(const EMPMX& line);
    void gather(const EMPMX& line);
    void PROCESAR_QEMPM();
    void ACTULIZAVECTOR(const EMPMX& vector);
    void add_header(const EMPMX& vector);
    void MOVERASIGNATURAS(const EMPMX& vector);
    void add_vector_line(const EMPMX::Slot& slot, std::string_view year);

    // Members are initialised in the order of declaration, and this order matters: glo needs ctx,
    // log needs glo, and path_ needs both.
    Context& ctx;
    const Glo& glo = ctx.glo;
    shell::RunLog log{ctx, glo.DEBUGRQAU != 0};
    // The tables are references to the context's own buffers, so a fetch in one method changes
    // what the others see.
    db::Table<dat::EMP>& emp = ctx.table<dat::EMP>();
    db::Table<dat::HSL>& hsl = ctx.table<dat::HSL>();
    db::Table<dat::CPT>& cpt = ctx.table<dat::CPT>();
    db::Table<dat::EMPH>& emph = ctx.table<dat::EMPH>();
    db::Table<dat::EMPM>& empm = ctx.table<dat::EMPM>();

    // Copied when the import is built, so a later read into the TMT buffer cannot change the
    // motive halfway through the file.
    const std::string motive_ = ctx.table<dat::TMT>().COD_MOTIVO.str();
    const std::string path_ = ctx.process().in_home(clip(glo.PTH_AUM));
    const bool whole_vectors_ = glo.VECTORIZADO == 1;
    std::optional<os::LineReader> file_;
    PayCycles cycles_{ctx};
    // Remembers whether a concept exists, including the answer no, for the whole run.
    std::map<std::string, bool> concepts_;
    // The vectors gathered a concept a line, by employee, year and first day.
    std::map<std::tuple<std::string, std::string, Date>, EMPMX> QEMPM;
    // Employees with a line lost to a failed read. A second import could not complete their
    // vectors.
    std::set<std::string> incomplete_;
};

// The watch is set up before the first line is read. If it has seen any failure, the run ends
// without the sync and without the message of success.
void TextFileImport::run() {
    const bool normal = same_text(glo.TIP_AUMENTO, "Normal");
    if (!open_file(normal ? " ATENCION" : "ATENCION", normal ? ATX::kWidth : EMPMX::kWidth)) return;

    const shell::FailureWatch failures;
    normal ? IMPORTAR_NORMAL() : IMPORTAR_ASIGNATURAS();
    if (failures.any()) return;
    ctx.session().sync();
    shell::message(ctx, "Proceso Terminado", "Ok", ui::Icon::information, "Proceso Terminado Ok");
}

// A line longer than its layout is read only as far as the layout goes.
bool TextFileImport::open_file(std::string_view caption, int width) {
    // Catch clauses are tried in order, so the general os::Error stands last. When the reader's
    // constructor throws, file_ stays empty, and that is what the return value reports.
    try {
        file_.emplace(path_, width);
    } catch (const os::NotAFile& error) {
        shell::refuse(ctx, error.what(), caption, ui::Icon::question);
    } catch (const os::Error&) {
        shell::refuse(ctx, words("No Existe el Archivo ", clip(glo.PTH_AUM)), caption,
                      ui::Icon::question);
    }
    return file_.has_value();
}

// Reads him into the EMP buffer and gives his payroll type; logs the lack of either.
std::optional<PayCycle> TextFileImport::find_employee(const std::string& code) {
    // After a miss the caller has to stop, since the buffer cannot be relied on to hold this
    // employee.
    if (!emp.fetch(emp.EMPLLAVE, code)) {
        log.line("Empleado " + code + " No existe");
        return std::nullopt;
    }
    const std::optional<PayCycle> cycle = cycles_.of(emp.TIPO_NOM.str());
    if (!cycle) log.line("Empleado sin Tipo de Nomina " + code);
    return cycle;
}

// ---- "Normal"

void TextFileImport::IMPORTAR_NORMAL() {
    shell::Progress progress(ctx, glo.REG_AUM);
    for (std::string text; file_->next(text);) {
        progress.step();
        const ATX line = ATX::read(text);
        // There are three outcomes: imported, skipped, or failed with a fault. A skipped line has
        // already been logged by import_salary, so only a fault is reported below.
        const shell::Status imported =
            shell::unit(ctx, employee_failure(), [&] { return import_salary(line); });
        if (imported) {
            trace(" FINAL EMP ", emp.F_ULT_SALAR, " cnshsl$ ", emp.CNSHSL, " LOC:F_ULT_SALAR ",
                  line.FCHCMB);
        } else if (imported.fault) {
            reject(line.CRNEMP, kNotImported);
        }
    }
}

// False when the line is skipped.
bool TextFileImport::import_salary(const ATX& line) {
    const std::optional<PayCycle> cycle = find_employee(line.CRNEMP);
    if (!cycle) return false;

    // The first reason that fits wins. A line with a good date and a salary that is given but
    // unreadable gets kBadNumber, while one with no salary gets kNoSalary. When the upload is on,
    // an unreadable variable rejects the salary too. Past this check, both values can be
    // dereferenced.
    const std::string_view fault = line.FCHCMB.blank()                                  ? kBadDate
                                   : !line.salary_given || !cycle->convertible()        ? kNoSalary
                                   : !line.salary || (glo.MNJVARTRAB && !line.variable) ? kBadNumber
                                                                                        : "";
    if (!fault.empty()) {
        reject(fault);
        return false;
    }

    // Nothing in this class writes the employee's row itself, so changes to the buffer are made
    // before write_salary hands over to SalaryHistory.
    if (glo.MNJVARTRAB) SUBIR_VARIABLE_TRABAJADOR(*line.variable);
    trace(" EN EMP ", line.FCHCMB, " Salario$ en el Plano ", *line.salary);
    // Only the state P is cleared, and only by a Normal import; other states stay as they are.
    if (emp.ESTADO == "P") emp.ESTADO.clear();
    // The salary in the file goes through the conversion of the payroll type, which is why a type
    // that is not convertible was refused above.
    write_salary(line.FCHCMB, cycle->imported(*line.salary));
    return true;
}

// Into the EMP buffer. A value of 0 never clears a variable.
void TextFileImport::SUBIR_VARIABLE_TRABAJADOR(double value) {
    // Negative values are passed over in the same way.
    if (value > 0) set_worker_variable(emp, glo.N_VAR_TRAB, value);
}

void TextFileImport::write_salary(Date date, double salary) {
    // Looks at the HSL buffer at the moment of each call. It gives the row's number only if the
    // row is of this very date, and 0 if the search stopped at a row of another day.
    const auto number_found = [&] { return hsl.F_AUMENTO == date ? hsl.CNSHSL : 0; };
    const auto trace_search = [&] {
        trace(" EN buscarhsl ", date, " cnshsl$ ", number_found(), " loc:HSLFACT_PREST ",
              hsl.FACT_PREST);
    };
    SalaryHistory history(ctx, shell::forms::error_code(" HSL "));
    // Must be settled before the write, which can change the HSL buffer. If the model is dated 1
    // January and the new salary 1 March, the dates differ and a new row is due.
    const bool is_new = history.model_for(date).F_AUMENTO != date;
    trace_search();
    trace(" DESPUES DE buscarhsl ", date, " cnshsl$ ", number_found(), " Salario$ ", salary);

    // The salary type is kept from the row that model_for left in the buffer, so the search has to
    // come first.
    history.write({date, salary, motive_, SalaryType::kept_from(hsl)},
                  shell::forms::plain(" hsl "));
    // Traced again for a new row only, to show the number it has after the write.
    if (is_new) trace_search();
    history.point_employee();
}

// ---- "Asignaturas"

void TextFileImport::IMPORTAR_ASIGNATURAS() {
    // Without a count of records, the total is estimated from the size: a file of 6000 bytes gives
    // 6000 / 60 = 100 steps. The estimate affects only the bar.
    shell::Progress progress(ctx,
                             glo.REG_AUM > 0 ? glo.REG_AUM : os::file_size(path_) / kBytesPerLine);
    for (std::string text; file_->next(text);) {
        progress.step();
        // In the gathered form only the first slot of a line is read, which is why gather() looks
        // at front() alone.
        const EMPMX line = EMPMX::read(text, whole_vectors_ ? EMPMX::kSlots : 1);
        if (whole_vectors_) {
            const shell::Status imported = shell::unit(ctx, employee_failure(), [&] {
                if (admit(line)) ACTULIZAVECTOR(line);
            });
            if (imported.fault) reject(line.CRNEMP, kNotImported);
        } else {
            // Only collects. Nothing is written until the whole file has been read, because the
            // concepts of one vector may lie on lines far apart.
            gather(line);
        }
    }
    // With whole vectors the map is empty and this does nothing.
    PROCESAR_QEMPM();
}

// Whether the line can be applied. Its employee is then in the EMP buffer.
bool TextFileImport::admit(const EMPMX& line) {
    if (!find_employee(line.CRNEMP)) return false;
    // A slot without a concept is ignored, whatever its value. One concept with an unreadable
    // value rejects the whole line, and this lets add_vector_line dereference VALOR unchecked.
    const bool bad_number = std::ranges::any_of(line.EMPMXVECTOPR, [](const EMPMX::Slot& slot) {
        return !slot.CPTO.empty() && !slot.VALOR;
    });
    const std::string_view fault = line.FCHINI.blank() ? kBadDate : bad_number ? kBadNumber : "";
    if (!fault.empty()) reject(fault);
    return fault.empty();
}

// Adds one concept to the vector of its employee, year and first day. A line refused by admit() is
// already logged and is simply left; a fault also bars the employee from PROCESAR_QEMPM.
void TextFileImport::gather(const EMPMX& line) {
    const shell::Status admitted =
        shell::attempt(ctx, employee_failure(), [&] { return admit(line); });
    if (admitted.fault) {
        // His other lines are left out too: this one names him for all of them.
        incomplete_.insert(upper(line.CRNEMP));
        reject(line.CRNEMP, kNotImported);
    }
    if (!admitted) return;

    // Taken from the EMP row rather than the line, so the stored spelling of the code groups the
    // lines.
    const std::string code(clip(emp.EMPLEADO));
    // The first line of a key supplies the whole vector, with its end date and salary type. Later
    // lines with that key add only their concept, and their other fields are not kept.
    const auto [row, added] = QEMPM.try_emplace({code, line.ANO, line.FCHINI}, line);
    if (!added) {
        std::vector<EMPMX::Slot>& slots = row->second.EMPMXVECTOPR;
        const EMPMX::Slot& slot = line.EMPMXVECTOPR.front();
        // A sixth concept is logged and dropped, while the five already gathered stay.
        if (slots.size() == EMPMX::kSlots)
            return log.line(words(" Empleado ", code, " mas de 5 asignaturas ", slot.CPTO));
        slots.push_back(slot);
    }
    log.trace(added ? " ADD" : " PUT", " QEMPM:EMPLEADO ", pad(code, 20), " QEMPM:ANO ",
              pad(line.ANO, 4), " QEMPM:F_ULT_SALAR ", line.FCHINI);
}

// The map is walked by employee, then year, then first day, not in the order of the file.
void TextFileImport::PROCESAR_QEMPM() {
    for (const auto& [key, vector] : QEMPM) {
        shell::CEDER_EVENTOS(ctx);
        // Both sides are put in capitals, so a code written in another case is still recognised as
        // the same employee.
        if (incomplete_.contains(upper(vector.CRNEMP))) continue;
        const shell::Status imported =
            shell::unit(ctx, employee_failure(), [this, &vector = vector] {
                // Read again because gathering left the buffer on the last employee read. If he is
                // no longer found, his vector is passed over.
                if (emp.fetch(emp.EMPLLAVE, vector.CRNEMP)) ACTULIZAVECTOR(vector);
            });
        if (imported.fault) reject(vector.CRNEMP, kNotImported);
    }
}

// The history row holds a salary of 1 and points to the vector. One that already points to a
// vector keeps it.
void TextFileImport::ACTULIZAVECTOR(const EMPMX& vector) {
    const Date start = vector.FCHINI;
    trace(" EN ACTULIZAVECTOR ACTUALIZA EMP ", start, " F_Ult_Salar$ ", start);

    SalaryHistory history(ctx, employee_failure());
    // CNSEMD is looked at only after the search has succeeded; otherwise the HSL buffer may
    // describe another row.
    const bool has_header = history.UBICAR_HISTORIA_SALARIAL(start) && !hsl.CNSEMD.blank();
    if (!has_header) add_header(vector);
    // Copied into a string before the write, which can change the HSL buffer.
    const std::string header = has_header ? hsl.CNSEMD.str() : emph.CNSEMPH.str();
    history.write({start, 1, motive_, {vector.TIPOSAL, header}});
    // An older vector goes into the history without becoming the current salary. With a last
    // salary of 1 March, a vector of 1 February leaves the employee alone; one of 1 March or later
    // updates him.
    if (start >= emp.F_ULT_SALAR) history.point_employee();
    if (!has_header) MOVERASIGNATURAS(vector);
}

// Leaves the new header in the EMPH buffer, where ACTULIZAVECTOR and add_vector_line then read its
// number.
void TextFileImport::add_header(const EMPMX& vector) {
    emph.clear();
    emph.CNSEMPH = draw_yearly_number(ctx, "TNEPEMPH");
    emph.EMPLEADO = clip(emp.EMPLEADO);
    emph.DESCRIPCION = "Aumento Global oimptxt Motivo " + motive_;
    emph.F_INI = vector.FCHINI;
    emph.F_FIN = vector.FCHFIN;
    const auto form = shell::forms::log_only([](const shell::Fault& fault) {
        return words(" ERROR EMPH ", fault.error, " ", fault.driver);
    });
    shell::attempt(ctx, form, [this] { emph.add(); });
}

// An unknown concept is logged and left out, and the rest of the vector still goes in.
void TextFileImport::MOVERASIGNATURAS(const EMPMX& vector) {
    const std::string employee = words(" Empleado ", clip(emp.EMPLEADO), " ");
    log.trace(" INICIA MOVERASIGNATURAS EMP ", clip(emp.EMPLEADO));
    // Blank slots count too, so the number logged is the place in the vector: with the second slot
    // blank, an unknown third concept is reported at 3.
    int position = 0;
    int written = 0;
    for (const EMPMX::Slot& slot : vector.EMPMXVECTOPR) {
        ++position;
        if (slot.CPTO.empty()) continue;
        if (shell::remembered(concepts_, slot.CPTO,
                              [&] { return cpt.exists(cpt.CPTLLAVE, slot.CPTO); })) {
            // The year serves only the error text of add_vector_line; whole vectors pass none.
            add_vector_line(slot, whole_vectors_ ? "" : vector.ANO);
            ++written;
        } else {
            log.line(words(employee, "Registro no encontrado LEYENDO CPT para  ", slot.CPTO,
                           " EN la posicion X# ", position));
        }
    }
    // Covers a vector with all its slots blank as well as one whose concepts are all unknown.
    if (written == 0) log.line(employee + "SIN ASIGNATURAS ");
}

// Employee and number come from the EMPH buffer, so add_header must have run for this same vector.
void TextFileImport::add_vector_line(const EMPMX::Slot& slot, std::string_view year) {
    empm.clear();
    empm.EMPLEADO = emph.EMPLEADO;
    empm.CNSEMPH = emph.CNSEMPH;
    empm.CONCEPTO = slot.CPTO;
    empm.TIPO = "V";
    empm.VALOR = *slot.VALOR;
    empm.INDSAL = slot.INDSAL;
    const auto form = shell::forms::log_only([&](const shell::Fault& fault) {
        return words("Empleado ", emph.EMPLEADO, " ", fault.error, " ADD EMPM ", fault.driver,
                     " QEMPM:ANO ", pad(year, 4), " EMPH:CNSEMPH ", emph.CNSEMPH);
    });
    shell::attempt(ctx, form, [this] { empm.add(); });
}

}  // namespace
}  // namespace increases

void OIMPTXT(Context& ctx) {
    // The import is built inside the guarded call, so a failure in its constructor is handled like
    // one in run().
    shell::last_resort(ctx, [&] { increases::TextFileImport(ctx).run(); });
}

}  // namespace rqau
