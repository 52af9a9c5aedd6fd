// The frame of every report procedure: the choice of output, the progress window, the pages, the
// comma-separated file, the page files and their mail, the preview and its export. A report gives
// its key, its paper, its layout and its record step:
//
//   class IncreaseReport : public shell::ReportProcedure {
//   public:
//       explicit IncreaseReport(Context& context)
//           : ReportProcedure(context, "oaumesal", ",PAPER(PAPER:LETTER)...", Unattended::allowed)
//           {}
//
//   private:
//       void prepare() override { LEER_VARIABLES_AUMENTO(); }
//       print::Layout layout() override {
//           return with_standard_header(
//               "Ref - OAUMESAL -",
//               {.title = "AUMENTOS SALARIALES",
//                .area = {188, 1448, 8000, 9115},
//                .header = {.items = {print::label(3552, 417, "Fecha Cambio :"),
//                                     print::field(4385, 417, glo.F_D, "@d6.")}},
//                .columns = {{"Empleado", 31, 950, "@s15"},
//                            {"Anterior", 2927, 760, "@n14.2", "Salario"},
//                            {"Actual", 3708, 760, "@n14.2", "Salario"}}});
//       }
//       void TakeRecord() override {
//           write_line({"EMPLEADO", "SALARIO"});
//           for (auto& row : shell::select(ctx, emp, sql)) {
//               print_row({row.EMPLEADO, before, after});
//               write_line({row.EMPLEADO, shell::file_amount(after)});
//           }
//           print_band({188, {print::text_box({104, 0, 7800, 188}, sql)}});
//       }
//   };
//
// A test answers the output window with press("?Ok"), after choose("?Destino", ...) and
// type("?Archivo", ...) if need be, and reads desktop.print_output().lines().
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "platform/os/file.h"
#include "platform/print/report.h"
#include "suite/framework/export.h"

namespace rqau::shell {

// An amount as the comma-separated files hold it: fifteen characters, filled with zeros.
std::string file_amount(double amount);

class ReportProcedure : public Procedure {
public:
    // For the record step. They print nothing in an unattended run.
    void print_band(const print::Band& band);
    void print_row(const std::vector<Value>& values);
    // A line of the comma-separated file, when the destination is "Archivo": each field without
    // trailing blanks and followed by a comma. A field that holds a comma or a double quote is put
    // in double quotes, its own doubled, and a control character becomes a blank, so that a value
    // never moves the fields after it nor begins another line. It never throws: the first failure
    // is reported, and the run goes on without the file.
    void write_line(const std::vector<Value>& fields);
    bool writes_file() const { return file_.has_value(); }

protected:
    enum class Unattended { refused, allowed };

    // The first line of the page list is the report's geometry: "#REPORT,AT(x,y,width,height)",
    // which the frame writes from the area of layout(), followed by `paper`, which says the rest,
    // as ",PAPER(PAPER:LETTER)#DETAIL,AT(21,,7594,188)".
    ReportProcedure(Context& context, std::string key, std::string paper,
                    Unattended unattended = Unattended::refused);

    // The steps of a run, in order; prepare() comes second, in an unattended run too.

    // The tables are open and no window is: false ends the procedure.
    virtual bool can_start() { return true; }
    // Not asked for in an unattended run.
    virtual print::Layout layout() = 0;
    // The whole work, exactly once. "Cancel" does not stop it, and a Failure that it lets out is
    // reported; after either, the pages printed so far are shown but not mailed.
    virtual void TakeRecord() = 0;

    // The first line of an unattended run's log.
    virtual std::string starting_line() const;

    // Adds the logo, the company, the title, `reference` with the user, and the page, date and
    // time. They take the header down to 580; its middle is free from 417 down.
    print::Layout with_standard_header(std::string_view reference, print::Layout layout) const;

    // For a record step whose pages would be wrong: the run ends cancelled, and nothing is shown,
    // copied or exported.
    void abandon();

    // Gives the preview the item "Exportacion", which exports QDAT under these columns.
    void offer_export(std::string title, std::vector<ExportColumn> QHL);
    std::vector<ExportRow> QDAT;

private:
    void before_access() final;
    void before_window() final;
    void run_unattended() final;
    ui::Window definition() final;
    void opened() final;
    void closed() final;

    bool works_unattended() const;
    bool create_file(const std::string& name);
    void use_file(const std::function<void()>& work);

    std::string paper_;
    std::string geometry_;
    Unattended unattended_;
    std::optional<print::Report> report_;
    std::optional<os::FileWriter> file_;
    std::optional<print::PreviewAction> export_;
    std::string user_text_;
};

}  // namespace rqau::shell
