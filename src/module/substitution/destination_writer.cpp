/*
 * Moves the queues of the carriers into the destination database inside one unit of work, so that
 * a failure before the commit leaves the destination as it was. Writer::run holds the carriers'
 * lock and points the consecutives at the destination for the whole write, while write_all fixes
 * the order of the tables. A typical step names its table, deletes what the moved employees had
 * there and adds the queued rows. The helpers behind the steps share the table in hand, the
 * deletion mark and the failure line, and the error exit words its messages from that state.
 */
#include "module/substitution/destination_writer.h"

#include <algorithm>

#include "module/shell/messages.h"
#include "module/shell/run_log.h"
#include "module/shell/statement.h"
#include "module/substitution/arrival.h"
#include "module/substitution/row_trace.h"
#include "platform/db/owner.h"
#include "platform/values/encoding.h"
#include "platform/values/words.h"
#include "suite/liquidation/consecutives.h"
#include "suite/liquidation/sql_text.h"
#include "suite/process.h"
#include "suite/substitution_flag.h"
#include "suite/tables/tables.h"

namespace rqau::substitution {
namespace {

// The largest consecutive that is accepted: 99,999,999 still passes, while 100,000,000 makes
// NUEVO_CONSECUTIVO fail instead of handing a ninth digit to yearly_number.
constexpr int kLastConsecutive = 99'999'999;

// Not carried from the origin, but made for the destination.
constexpr CarriedTable kNovelties{"NVS", "DOCTO_IDENT", "",
                                  "NOVEDADES DE INGRESO EN LA SEGURIDAD SOCIAL NVS DEL EMPLEADO",
                                  "Novedades de seguridad social"};
constexpr CarriedTable kRecords{"EMSP", "EMPLEADO", "", "EMPS DEL EMPLEADO"};

// While it lives, the thread draws its consecutives from another database.
class CountersOf {
public:
    // The table buffer belongs to the context and is shared, so its owner has to be put back
    // afterwards. The old owner is noted only when the table was not on the context's own
    // database; otherwise previous_ stays empty, and that is what the destructor sets.
    CountersOf(Context& context, std::string_view owner) : cns(context.table<dat::CNS>()) {
        if (&cns.connection() != &context.database()) previous_ = cns.owner();
        cns.set_owner(owner);
    }
    // It also runs when an exception leaves the scope, so a failed write does not leave later
    // consecutives being drawn from the destination.
    ~CountersOf() { cns.set_owner(previous_); }

private:
    db::Table<dat::CNS>& cns;
    std::string previous_;
};

// A record's bytes as one line of text.
std::string legible(std::string image) {
    // Bytes below 32 become spaces, so that binary fields cannot break the trace line. The
    // parameter is unsigned because a signed char would make the accented letters, from 128 up,
    // negative and blank them too.
    std::ranges::replace_if(
        image, [](unsigned char byte) { return byte < ' '; }, ' ');
    return from_windows_1252(image);
}

// One write of the carriers. It keeps references to them and to the Writing, so both must outlive
// it.
class Writer {
public:
    Writer(Context& context, Carriers& carriers, const Writing& writing)
        : ctx(context), carriers_(carriers), writing_(writing) {}

    Written run();

private:
    using RowWork = std::function<void(const db::AnyTable&, db::Row&)>;

    void write_all();
    void check_people();
    void COPIAR_TABLA_DESTINO(const CarriedTable& table);
    void COPIAR_PRESTAMOS(const CarriedTable& loans);
    void COPIAR_CON_NUEVO_NUMERO(const CarriedTable& table);
    void COPIAR_HISTORIA_SALARIAL(const CarriedTable& table);
    void copy_novelties();
    void COPIAR_SUSTITUCION_DESTINO();
    std::string NUEVO_CONSECUTIVO(std::string_view counter);

    bool begin_step(const CarriedTable& table);
    void each_row(const CarriedTable& table, const RowWork& write);
    void traced(const std::function<std::string()>& failure_line,
                const std::function<void()>& work);
    void BORRAR_RANGO_DESTINO(const CarriedTable& table);
    void remove_replaced_of(const CarriedTable& table, const Codes& documents);
    void remove(const std::string& condition);
    bool in_range(std::string_view code) const;
    // For the lines that belong to the window's run alone; an exported run drops them.
    void window_trace(std::string line) {
        if (!writing_.exported) trace_.line(std::move(line));
    }
    void ERROR_GRABACION_DESTINO(const shell::Fault& fault);

    Context& ctx;
    Carriers& carriers_;
    const Writing& writing_;
    // This member and the two below are initialised from ctx and writing_, which must therefore
    // stay declared above them.
    db::Connection& destination_ = ctx.session().connection(writing_.owner);
    const std::string owner_ = " OWNER " + db::mask_password(writing_.owner);
    RowTrace trace_{ctx};
    // The codes being moved. check_people fills it before the first step, and the deletions and
    // the salary history tell by it who stays in the destination.
    Codes moved_;
    std::string table_ = "EMP";  // in hand
    bool names_owner_ = true;    // the lines of the table in hand end in the owner
    // Goes back to false only after a deletion that succeeded. When one fails it is still true,
    // and ERROR_GRABACION_DESTINO chooses its words by it.
    bool deleting_ = false;
    // The failure line of the row in hand, where it is not its table's.
    std::string failure_line_;
};

// The result climbs with the work: nothing up to the commit, not_on_disk between the commit and
// the sync, all after both. attempt catches the failure, so the value reached so far is what the
// caller gets.
Written Writer::run() {
    Written written = Written::nothing;
    const shell::Status status = shell::attempt(ctx, shell::forms::by_caller(), [&] {
        const std::scoped_lock lock(carriers_.mutex);
        // Queues cut short look just like whole ones, so they are refused by this mark before the
        // unit of work begins.
        if (carriers_.incomplete) throw Failure("La lectura del origen no terminó");
        const CountersOf counters(ctx, writing_.owner);
        db::UnitOfWork work(destination_, kBeginTimeout);
        write_all();
        // Asked before the commit, while leaving still means a rollback.
        ctx.process().unwind_if_ending();
        work.commit();
        written = Written::not_on_disk;
        destination_.sync();
        written = Written::all;
    });
    // Flushed after success and failure alike, ahead of the lines and messages of the error exit.
    trace_.flush();
    if (status.fault) ERROR_GRABACION_DESTINO(*status.fault);
    return written;
}

// check_people comes first because it fills moved_, which the deletions consult. Tables marked
// Copy::of_loan are in neither loop, since COPIAR_PRESTAMOS writes them with their new loan
// numbers.
void Writer::write_all() {
    window_trace(
        "-------------------------------INICIA Rqau:WinSustPtr GRABACION TABLAS DESTINO"
        "---------------------------------");
    check_people();
    COPIAR_TABLA_DESTINO(*find_carried("EMP"));
    COPIAR_PRESTAMOS(*find_carried("MSP"));
    for (const CarriedTable& table : carried_tables()) {
        if (table.copy == Copy::numbered) COPIAR_CON_NUEVO_NUMERO(table);
    }
    copy_novelties();
    for (const CarriedTable& table : carried_tables()) {
        if (table.copy == Copy::salary) COPIAR_HISTORIA_SALARIAL(table);
        if (table.copy == Copy::plain || (table.copy == Copy::benefit && !writing_.exported)) {
            COPIAR_TABLA_DESTINO(table);
        }
    }
    if (writing_.exported) COPIAR_SUSTITUCION_DESTINO();
}

// It runs before the first deletion, so a person who is refused stops the write while the
// destination's rows are still untouched.
void Writer::check_people() {
    for (const MovedEmployee& employee : carriers_.employees) {
        moved_.insert(employee.code);
        traced([&] { return " ERROR GRABANDO EMPLEADO " + employee.code; },
               [&] { require_same_person(destination_, employee); });
    }
}

// ---- The steps

void Writer::COPIAR_TABLA_DESTINO(const CarriedTable& table) {
    if (!begin_step(table)) return;
    // When ACU is to be added to, the destination's rows stay and the queued ones join them. In
    // the other cases the old rows go first, or a repeated run would add to its own earlier copy.
    if (table.name != "ACU" || !writing_.adds_to_accumulated) BORRAR_RANGO_DESTINO(table);
    each_row(table, [&](const db::AnyTable& into, db::Row& row) {
        into.add(row);
        if (names_owner_) trace_.line(fill_in(" GRABANDO EMPLEADO {EMPLEADO}", row) + owner_);
    });
}

// Gives each loan a new number from the destination's counter, then writes the rows that depend on
// the loans with the same number. The dependent tables come in a second round because the numbers
// are known only once the loans are in.
void Writer::COPIAR_PRESTAMOS(const CarriedTable& loans) {
    const std::size_t queued = carriers_.queue(loans.name).size();
    window_trace(words(" QMSP_ RECORDS(QMSP) ", queued));
    // Without loans there are no new numbers, so the dependent tables are neither emptied nor
    // copied.
    if (queued == 0) return;
    writing_.show_progress(" Copiando Tablas de Prestamos en destino ");
    // This step does not pass through begin_step, so it sets the mark itself; table_ is set by the
    // deletions and by each_row.
    names_owner_ = false;
    // These deletions go by person or employee, not by loan number. One made after the first
    // insertion would take the new rows with the old.
    for (const char* table : {"MSP", "LIB", "PCD"}) BORRAR_RANGO_DESTINO(*find_carried(table));

    LoanNumbers new_numbers;
    db::Table<dat::MSP> msp(destination_);
    each_row(loans, [&](const db::AnyTable& into, db::Row& row) {
        // A copy, taken before row.set puts the new number in the same column.
        const std::string previous(clip(row[loans.number].text()));
        const std::string number = NUEVO_CONSECUTIVO(loans.counter);
        msp.load(row);
        const std::string image = legible(msp.image());
        window_trace("QMSP:RECORD " + image);
        window_trace("MSP:RECORD  " + image);

        const std::string loan = words("PRESTAMOS DESDE QMSP ", number, " NRO ANTERIOR ",
                                       pad(previous, 12), " DEL EMPLEADO ", clip(msp.EMPLEADO));
        // Set before the insertion, so that traced finds it if add fails. A failure in drawing the
        // number still gets the table's own line.
        failure_line_ = (writing_.exported ? " ERROR GRABANDO " : " ERROR GRABANDO TNP ") + loan;
        into.add(row.set(loans.number, number));
        window_trace(" ACTUALIZANDO EL NUEVO NUMERO TNP " + loan);
        new_numbers.note(previous, msp.EMPLEADO, number);
    });

    for (const CarriedTable& table : carried_tables()) {
        if (table.copy != Copy::of_loan) continue;
        each_row(table, [&](const db::AnyTable& into, db::Row& row) {
            // The row is added once for each number that its old number and employee were given:
            // two numbers give two rows, none gives none. The lookup is made once, before the
            // first set changes the column that it reads.
            for (const std::string& number :
                 new_numbers.of(row[loans.number].text(), row["EMPLEADO"].text())) {
                into.add(row.set(loans.number, number));
            }
        });
    }
}

// Each row draws its own number. Nothing is rewritten to follow it, so unlike the loans the old
// number is not remembered.
void Writer::COPIAR_CON_NUEVO_NUMERO(const CarriedTable& table) {
    if (!begin_step(table)) return;
    BORRAR_RANGO_DESTINO(table);
    const bool aids = table.name == "AXE";
    if (aids) {
        window_trace(
            words(" COPIANDO AUXILIOS DESDE RECORDS(QAXE) ", carriers_.queue("AXE").size()));
    }
    each_row(table, [&](const db::AnyTable& into, db::Row& row) {
        const std::string number = NUEVO_CONSECUTIVO(table.counter);
        // Traced before the set below, while the row still holds its old N_AUXILIO beside the new
        // number.
        if (aids) {
            window_trace(
                fill_in(" COPIANDO AUXILIO EMPLEADO {EMPLEADO} AUXILIO {AUXILIO}"
                        " NUEVO NUMERO  " +
                            number + " QAXE:N_AUXILIO {N_AUXILIO}",
                        row));
        }
        into.add(row.set(table.number, number));
    });
}

// add returns the number that the row got in the destination. Each employee's pointer notes his
// rows as they pass and is written once, after the last row, so it refers to the new numbers and
// not to the origin's.
void Writer::COPIAR_HISTORIA_SALARIAL(const CarriedTable& table) {
    if (!begin_step(table)) return;
    BORRAR_RANGO_DESTINO(table);
    // In upper case, since a server that ignores case gave the rows whatever their spelling.
    std::multimap<std::string, SalaryPointer> pointers;
    for (const MovedEmployee& employee : carriers_.employees) {
        pointers.emplace(upper(employee.code), employee);
    }
    each_row(table, [&](const db::AnyTable& into, db::Row& row) {
        const int number = into.add(row);
        const std::string code(clip(row["EMPLEADO"].text()));
        for (auto [at, end] = pointers.equal_range(upper(code)); at != end; ++at) {
            // Among codes that differ only in case, the exact spelling wins. With a1 and A1 both
            // moved, a row of A1 goes to A1 alone; with only a1 moved, it goes to a1.
            const bool his = at->second.employee().code == code || !moved_.contains(code);
            if (his) at->second.note(row, number);
        }
    });
    for (const auto& entry : pointers) {
        const SalaryPointer& pointer = entry.second;
        traced(
            [&] {
                return words(" ERROR GRABANDO ", table.failure_text, " ", pointer.employee().code);
            },
            [&] { pointer.write(destination_); });
    }
}

// The destination keeps its own novelties, but for those that a repeated run wrote before.
void Writer::copy_novelties() {
    // The deletion goes row by row, by the full NVSLLAVE key of each queued novelty, so those
    // under another key survive. All deletions precede the first insertion.
    if (!begin_step(kNovelties)) return;
    deleting_ = true;
    carriers_.queue("NVS").each([&](db::Row& row) {
        // The range is one of employee codes, and EMP_PROC is where the queued row carries its
        // employee's code.
        if (!in_range(row["EMP_PROC"].text())) return;
        std::vector<std::string> terms;
        for (const db::Key::Part& part : dat::NVS::NVSLLAVE.parts()) {
            const Value& value = row[part.column];
            terms.push_back(
                words(part.column, " = ",
                      value.is_date() ? DateLiteral()(value.date()) : FNSQLFMT(value.view())));
        }
        remove(join(terms, " AND "));
    });
    deleting_ = false;
    each_row(kNovelties, [&](const db::AnyTable& into, db::Row& row) {
        into.add(row);
        trace_.line(
            fill_in(" GRABANDO NVS INGRESO {DOCTO_IDENT} ANO {ANO} MES {MES} EMPSS {EMP_SS}"
                    " SUCURSAL {SUCURSAL} SERVICIO {SERVICIO} DIAS {DIAS} F_INICIAL {F_INI}",
                    row));
    });
}

void Writer::COPIAR_SUSTITUCION_DESTINO() {
    if (!begin_step(kRecords)) return;
    db::Table<dat::EMSP> emsp(destination_);
    each_row(kRecords, [&](const db::AnyTable& into, db::Row& row) {
        // A record of the same employee and date gives way to the queued one, so a repeated run
        // does not meet its own key.
        if (emsp.fetch(emsp.EMSPLLAVE, row["EMPLEADO"], row["F_SUSTITUCION"])) emsp.remove();
        into.add(row);
        trace_.line(
            fill_in(" GRABANDO EMSP EMPLEADO {EMPLEADO} EMSP:F_SUSTITUCION {F_SUSTITUCION}", row));
    });
}

// OGENCNS learns which counter to advance from ctx.glo.MODULO, so that must be set before each
// call. CountersOf, alive during the whole write, decides in which database the counter is.
std::string Writer::NUEVO_CONSECUTIVO(std::string_view counter) {
    ctx.glo.MODULO = counter;
    const int consecutive = OGENCNS(ctx);
    if (consecutive > kLastConsecutive) throw Failure("Consecutivo agotado");
    return yearly_number(ctx, consecutive);
}

// ---- What the steps are made of

// False for an empty queue, whose table is left untouched.
bool Writer::begin_step(const CarriedTable& table) {
    if (carriers_.queue(table.name).empty()) return false;
    // Set for remove, which builds its statement on this name, and for the error message.
    // names_owner_ likewise holds until another step changes it.
    table_ = table.name;
    names_owner_ = table.copy == Copy::master || table.copy == Copy::benefit;
    writing_.show_progress(words(" Copiando Tabla de ",
                                 table.title.empty() ? table.name : table.title, " en destino "));
    return true;
}

// Opens the destination table at the first row, so an empty queue does not touch it. The columns
// are compared then too, once for the whole queue.
void Writer::each_row(const CarriedTable& table, const RowWork& write) {
    table_ = table.name;
    std::optional<db::AnyTable> into;
    carriers_.queue(table.name).each([&](db::Row& row) {
        if (!into) {
            into.emplace(destination_, table.name);
            for (const std::string& column : columns_lacking(*into, row)) {
                // Put in the row for the writer's own use, so its absence from the destination is
                // not worth a line.
                if (column == "EMP_PROC") continue;
                trace_.line(words(" El destino no tiene la columna ", column, " de ", table.name,
                                  " - No se copia"));
            }
        }
        // Otherwise the line left by one loan would be used for the failure of a later row.
        failure_line_.clear();
        traced([&] { return failure_line_.empty() ? table.failure_line(row) : failure_line_; },
               [&] { write(*into, row); });
    });
}

// The failure line comes as a function, so it is built only when the work fails. The failure is
// then thrown on, since the unit of work has to be abandoned.
void Writer::traced(const std::function<std::string()>& failure_line,
                    const std::function<void()>& work) {
    try {
        work();
    } catch (const Failure& failure) {
        const auto fault = shell::Fault::of(failure);
        trace_.line(words(failure_line(), " ERROR ", fault.error, " ", fault.code,
                          names_owner_ ? owner_ : ""));
        throw;
    }
}

// An employee's rows go by his key in the table, but a person who also stays there under another
// code loses only the rows that arriving ones replace.
void Writer::BORRAR_RANGO_DESTINO(const CarriedTable& table) {
    table_ = table.name;
    deleting_ = true;
    // The persons who also are employees of the destination under a code that does not move.
    Codes shared;
    const auto stays = [&](const std::string& code) { return !moved_.contains(code); };
    for (const MovedEmployee& employee : carriers_.employees) {
        if (!in_range(employee.code)) continue;
        const std::string& key = employee.key_in(table.name);
        // Where a table is kept by person the key is shared by all his codes. If a document moves
        // as code A and the destination also has it under B, which stays, a deletion by document
        // would take B's rows too.
        if (kept_by_person(table.name) &&
            std::ranges::any_of(employees_with(destination_, key), stays)) {
            shared.insert(key);
        } else {
            remove(words(table.column, " = ", FNSQLFMT(key)));
        }
    }
    if (!shared.empty()) remove_replaced_of(table, shared);
    deleting_ = false;
}

void Writer::remove_replaced_of(const CarriedTable& table, const Codes& documents) {
    // In upper case, since a server that ignores case gave the rows whatever their spelling.
    std::map<std::string, std::vector<db::Row>> arriving;
    // The entries are made first, because the search below admits only rows of persons who have
    // one.
    for (const std::string& document : documents) arriving[upper(document)];
    carriers_.queue(table.name).each([&](db::Row& row) {
        const auto person = arriving.find(upper(clip(row[table.column].text())));
        if (person != arriving.end()) person->second.push_back(row);
    });
    const db::AnyTable rows(destination_, table.name);
    for (const std::string& document : documents) {
        remove_replaced(rows, table.column, document, arriving[upper(document)]);
    }
}

// The condition goes in as text, so callers must already have made SQL literals of their values,
// and table_ must name the right table. The statement is traced before it runs, so a failing one
// is on record.
void Writer::remove(const std::string& condition) {
    const std::string sql = " DELETE FROM " + table_ + " WHERE " + condition;
    trace_.line(" BORRANDO DESTINO " + sql);
    destination_.execute(sql);
}

// Both ends are included: with 100 and 200, an employee coded 100 or 200 is in.
bool Writer::in_range(std::string_view code) const {
    return writing_.selected_by_range ||
           (compare_text(writing_.first, code) <= 0 && compare_text(code, writing_.last) <= 0);
}

// The rollback came first, so that nobody waits for the destination while the user reads.
void Writer::ERROR_GRABACION_DESTINO(const shell::Fault& fault) {
    // Set ahead of the reports, since an exported run halts at the one for a failed deletion.
    set_substitution_error_flag(ctx.process(), 1);
    if (deleting_) {
        const std::string context = "  ERROR BORRANDO EN DESTINO " + writing_.first + " ";
        shell::report(ctx, fault,
                      writing_.exported ? shell::forms::standard(context)
                                        : shell::forms::by_caller(shell::Clipboard::before));
    }
    const std::string cause = words(fault.error, "|", fault.driver);
    shell::RunLog(ctx).line("Se Presentaron Errores al Hacer la sustitucion:| " + cause);
    shell::message(ctx,
                   words("Se Presentaron Errores ", deleting_ ? "del Borrar" : "al copiar",
                         " al destino de la tabla ", table_, " :|", cause),
                   "Error de Actualizacion");
    shell::message(ctx, "Termino de grabacion en destino no terminado ", "Revise origen",
                   ui::Icon::information);
}

}  // namespace

// The Writer lives for this call alone, so the moved codes and the table in hand start afresh with
// each write.
Written GRABAR_TABLAS_DESTINO(Context& ctx, Carriers& carriers, const Writing& writing) {
    return Writer(ctx, carriers, writing).run();
}

void tell_written(Context& ctx, const Writing& writing) {
    shell::message(ctx,
                   words("Termino de grabar datos del Empleado ", writing.first, " al ",
                         writing.last, " en la base de datos destino"),
                   "Ok", ui::Icon::information);
}

}  // namespace rqau::substitution
