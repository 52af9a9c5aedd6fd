/*
 * Builds a block of payment lines from a bank transfer and adds it to a file. Rebuild walks the
 * transfer once, keeping an entry for each payment and adding it to the control sums; the text is
 * made after that, because the control record stands ahead of the payments it sums up. GentiexFile
 * then pads the lines and writes them, and nothing takes the file's place before close().
 */
#include "module/special/gentiex_file.h"

#include <utility>

#include "module/shell/messages.h"
#include "module/shell/run_log.h"
#include "platform/values/picture.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/tables/tables.h"

namespace rqau::special {
namespace {

constexpr int kLineWidth = 400;

// The 25 names set the order of the columns, which GRABAR_DETALLE_GENTIEX and the control record
// follow by position.
constexpr std::string_view kTitles =
    "Ofiexpide|FechaGiro|OfiDesti|tipo_doc_solic|num_doc_solic|dig_verif_nit_solic|"
    "apellidos_solic|nombre_solic|direccion_solic|tel_solic|tipo_doc_benef|num_doc_benef|"
    "dig_verif_nit_benef|apellidos_benef|nombre_benef|dirección_benef|tel_benef|tipo_benefi|"
    "cod_forma_pago|num_cta|valor_giro|valor_comis|valor_porte|valor_iva|cod_convenio";

struct Entry : Payment {
    Text<25> APELL_BEN;
    Text<19> NOMBR_BEN;
};

std::string amount_text(Decimal amount) {
    return amount.fixed(2, ',');
}

// Good for one run, since run() moves the lines out. The request is held by reference and must
// outlive the object.
class Rebuild {
public:
    Rebuild(Context& context, const GentiexRequest& request) : ctx(context), loc_(request) {}

    std::vector<std::string> run() {
        // The first callback works on the rows in hand of CHQT and EMP. The second leaves the
        // payment out of both the entries and the sums, so that the two still agree.
        const bool read = RECORRER_TRANSFERENCIA(
            ctx, loc_.N_TRANS, loc_.trace, [this] { ARMAR_REGISTRO_QAGR(); },
            [this] { warn(" NO EXISTE - PAGO NO INCLUIDO"); });
        // When the walk fails, the entries gathered so far are dropped rather than sent as a
        // partial block.
        if (!read || QAGR.empty()) {
            shell::refuse(ctx, "ENLACE DE BANCO AGRARIO NO GENERADO", "REVISE");
            return {};
        }
        GRABAR_ENCABEZADO_GENTIEX();
        for (const Entry& entry : QAGR) GRABAR_DETALLE_GENTIEX(entry);
        return std::move(lines_);
    }

private:
    void warn(std::string_view text) { log.line(words(" EMPLEADO ", clip(chqt.EMPLEADO), text)); }

    void ARMAR_REGISTRO_QAGR() {
        // The reference holds until the next entry is added, as the vector may then move its
        // contents.
        const Entry& entry =
            QAGR.emplace_back(Entry{payment_in_hand(ctx, loc_.terms), emp.APELLIDO, emp.NOMBRE});
        sums_.add(entry);
        // The entry's account is compared with the one in CHQT to tell whether it lost characters
        // on the way. This is a warning: the payment stays in the block.
        if (!loc_.terms.in_cash() && entry.CTA_BEN != chqt.CTA_BCO) warn(" CUENTA RECORTADA");
        if (loc_.trace.covers(emp.EMPLEADO)) trace(entry);
    }

    // Called after the entry is added to the sums, so the totals logged are running ones that
    // include it.
    void trace(const Entry& entry) {
        const std::string account = " QAGR:CTA_BEN " + entry.CTA_BEN.padded();
        log.line(words(" GRABANDO QAGR EMPLEADO ", entry.DOCUM_BEN, " APELLIDO ", entry.APELL_BEN,
                       " QAGR:NOMBR_BEN ", entry.NOMBR_BEN, " VALOR ", entry.VAL_GIRO.plain(),
                       account, " LOC:CONT_FEC ", sums_.CONT_FEC, " LOC:CONT_DES ",
                       sums_.CONT_DES.plain(), " LOC:CONT_DOC ", sums_.CONT_DOC.plain(),
                       " LOC:CONT_CTA ", sums_.CONT_CTA.plain(), " LOC:CONT_GIR ",
                       sums_.CONT_GIR.plain(), " QAGR:OFIDESTIN ", entry.OFIDESTIN.padded(),
                       " LOC:DOCTO_SOL ", loc_.DOCTO_SOL.padded(), account, " loc:VlrNet ",
                       chqt.VALOR, " LOC:FORMA_PAGO ", loc_.terms.FORMA_PAGO.padded()));
    }

    // Each sum stands in the column that it adds up; the agreement's column is not there.
    void GRABAR_ENCABEZADO_GENTIEX() {
        lines_.emplace_back(kTitles);
        // The bars place the sums: nine lead from column 3 to num_doc_benef, column 12, and eight
        // more to num_cta, column 20. The amount follows in column 21, then a 0 for each of the
        // three charges.
        lines_.push_back(words("9999|", sums_.CONT_FEC, "|", sums_.CONT_DES.plain(), "|||||||||",
                               sums_.CONT_DOC.plain(), "||||||||", sums_.CONT_CTA.plain(), "|",
                               amount_text(sums_.CONT_GIR), "|0|0|0"));
        // Left out when the trace is for one employee, as this line is about the whole transfer.
        if (loc_.trace.DEBUG != 0 && loc_.trace.DEBUGEMP.blank()) {
            log.line(words(" REGISTRA ENCABEZADO RECORDS(QAGR) ", sums_.CONT_FEC));
        }
    }

    void GRABAR_DETALLE_GENTIEX(const Entry& entry) {
        std::vector<std::string> fields;
        const auto add = [&](std::initializer_list<std::string_view> values) {
            for (const std::string_view value : values) fields.push_back(column_text(value));
        };
        // The four groups give 3, 7, 8 and 7 values, one for each of the 25 titles. A column
        // without a value still needs its empty text, or those after it would shift.
        add({loc_.OFIEXP, today_, entry.OFIDESTIN});
        add({loc_.TIP_DTO_SOL, loc_.DOCTO_SOL, loc_.DIG_VR, loc_.APELLIDO, loc_.NOMBRE,
             loc_.DIRECCION, loc_.TELEFONO});
        // The beneficiary goes under the requester's address and telephone.
        add({"1", entry.DOCUM_BEN, "", entry.APELL_BEN, entry.NOMBR_BEN, loc_.DIRECCION,
             loc_.TELEFONO, "1"});
        add({loc_.terms.FORMA_PAGO, entry.CTA_BEN, amount_text(entry.VAL_GIRO), "0", "0", "0",
             loc_.COD_CONVENIO});
        lines_.push_back(join(fields, "|"));
    }

    Context& ctx;
    const GentiexRequest& loc_;
    const dat::CHQT& chqt = ctx.table<dat::CHQT>();
    const dat::EMP& emp = ctx.table<dat::EMP>();
    // Taken once, so that the whole block bears one date even if the run passes midnight.
    const std::string today_ = format(ctx.clock().today(), "@d10");
    shell::RunLog log{ctx};
    std::vector<Entry> QAGR;
    ControlSums sums_;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> RECONSTRUIR_GENTIEX(Context& ctx, const GentiexRequest& request) {
    return Rebuild(ctx, request).run();
}

// Locked before it is read, and a file not there yet is locked without being made: a run killed
// before it puts the file in place leaves none.
GentiexFile::GentiexFile(std::string_view path, bool replace)
    : lock_(path, replace ? os::FileLock::IfMissing::beside : os::FileLock::IfMissing::fail),
      file_(path, os::FileWriter::Mode::replace) {
    // The writer starts from nothing in both modes, so the old content is copied in first; without
    // it, close() would leave the new block alone in the file.
    if (!replace) file_.write(os::read_file(path));
}

// The lines arrive unpadded and get their fixed width here, titles and control record included.
void GentiexFile::append(const std::vector<std::string>& block) {
    for (const std::string& line : block) file_.write_line(pad(line, kLineWidth));
}

// The lock is not given up here but when the object goes, so the new file is in place before
// others may write.
void GentiexFile::close() {
    file_.close();
}

}  // namespace rqau::special
