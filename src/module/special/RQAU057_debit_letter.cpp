// Rqau:RptGentiex: the letter that authorises the bank to debit the company's account for one
// Gentiex file. Its sums are those of that file's control record.
#include "module/special/transfer_report.h"
#include "platform/values/words.h"
#include "suite/liquidation/calculations.h"
#include "suite/liquidation/user_variables.h"

namespace rqau {
namespace special {
namespace {

// Prints one letter for one transfer, with totals gathered while the payments go by.
// take_payment() adds to sums_ and prints nothing; after_payments() then builds the whole letter
// from the finished sums. The transfer number, dates, payment terms, bank and account come from
// glo, so the caller must have filled them before the report runs. The signer's name and post come
// from user variables read in prepare().
constexpr int kValues = 3531;  // where the values stand, beside their captions
constexpr int kParagraphWidth = 6667;

std::string_view NOMBRE_MES(Date date) {
    return month_name(date.month());
}

// "05 de Marzo de 2026.", to end a sentence.
std::string in_words(Date date) {
    return words(format(date.day(), "@n02"), " de ", NOMBRE_MES(date), " de ", date.year(), ".");
}

class DebitLetter : public TransferReport {
public:
    explicit DebitLetter(Context& context)
        : TransferReport(context, "Rqau:RptGentiex",
                         ",PAPER(PAPER:LETTER)#DETAIL,AT(10,10,7969,9104)") {
        uses<dat::BCO, dat::BCU>();
    }

private:
    void prepare() override {
        // A missing name has an empty fallback, while the post falls back on "Representante
        // Legal". Both are printed under the signature line in closing().
        REPRESENTANTE =
            LEERVSV(ctx, "Rpt:Representante", 0, "Representante Legal", "Alfanumerica", "");
        CARGO = LEERVSV(ctx, "Rpt:CargoRep", 0, "Cargo Representante Legal", "Alfanumerica",
                        "Representante Legal");
    }

    print::Layout layout() override {
        return {.title = "AUTORIZACION DE DEBITO", .area = {188, 250, 8000, 10313}};
    }

    void take_payment() override { ACUMULAR_CONTROL(); }
    // Must wait for the last payment: the amount and the control sums are read from sums_ when the
    // letter is built.
    void after_payments() override { LLENAR_CARTA(); }

    void ACUMULAR_CONTROL() {
        // The terms decide how the payment is made up, so they must be those used for the file, or
        // the letter's sums would differ from its control record. The addition stands before the
        // trace test because it is needed in every run.
        sums_.add(payment_in_hand(ctx, {glo.TIPOTRANS, glo.OFIDES, glo.FORMA_PAGO}));
        if (!traced()) return;
        const std::string unfilled(20, ' ');  // the sums become texts only in the letter
        log.line(words(" EMPLEADO ", clip(emp.DOCTO_IDENT), " VALOR ", chqt.VALOR, " LOC:CTA_BEN ",
                       chqt.CTA_BCO, " LOC:CONT_FEC ", unfilled, " LOC:CONT_DES ", unfilled,
                       " LOC:CONT_DOC ", unfilled, " LOC:CONT_CTA ", unfilled, " LOC:CONT_GIR ",
                       unfilled, " GLO:OFIDES ", glo.OFIDES.padded(), " LOC:CTA_BEN ", chqt.CTA_BCO,
                       " loc:VlrNet ", chqt.VALOR));
    }

    void LLENAR_CARTA() {
        // One band holds the complete letter, and its height is that of the DETAIL in the
        // constructor's text. An item moved further down has to stay within 9104.
        print::Band letter{9104};
        for (const auto& part : {opening(), debit(), control_sums(), closing()}) {
            letter.items.insert(letter.items.end(), part.begin(), part.end());
        }
        print_band(letter);
    }

    std::vector<print::Item> opening() const {
        using namespace print;
        return {logo({531, 188, 917, 708}),
                label(521, 1250, " Medellín, " + in_words(glo.FECHA_GIRO)),
                label(552, 1635, "Señores :"),
                label(563, 1792, "BANAGRARIO").bold(),
                label(563, 1948, "Medellín"),
                label(573, 2313, "ASUNTO : "),
                label(1125, 2313, "AUTORIZACION DE DEBITO POR CARGUE DE ARCHIVO GENTIEX").bold(),
                text_box({573, 2740, kParagraphWidth, 385},
                         "Autorizamos el debito a nuestra cuenta, por concepto de cargue del "
                         "archivo gentiex " +
                             glo.N_TRANS + " asi:")};
    }

    // Not const like the other three parts, because the fetch reads the account into the bct
    // buffer.
    std::vector<print::Item> debit() {
        using namespace print;
        const Text<5> bank = glo.BCO;
        // The type is looked at only after the fetch has succeeded, so a row left in the buffer
        // cannot decide it. Type "1" prints CORRIENTE and all else AHORROS.
        const bool current =
            bct.fetch(bct.BCTLLAVE, bank, glo.BCT_CODIGO, glo.BCT_CUENTA) && bct.TIPO_CTA == "1";
        // The figure and the amount in words are both made from this one value, so they cannot
        // disagree.
        const double total = sums_.CONT_GIR.to_double();
        return {label(573, 3333, "TIPO DE CUENTA"),
                label(kValues, 3333, current ? "CORRIENTE" : "AHORROS"),
                label(573, 3510, "NUMERO DE CUENTA"),
                field(kValues, 3510, glo.BCT_CUENTA, "@s30"),
                label(573, 3708, "VALOR DEL DEBITO EN NUMERO"),
                field(kValues, 3708, total, "@N13"),
                label(573, 3906, "VALOR DEL DEBITO EN LETRAS"),
                text_box({kValues, 3906, 3729, 500}, MONTOESC(total, "P") + ".")};
    }

    std::vector<print::Item> control_sums() const {
        using namespace print;
        // Each row is a height, a caption and a sum. The three zeros are fixed: commission,
        // postage and tax are printed but not computed here.
        const struct {
            int y;
            std::string_view caption;
            Decimal sum;
        } lines[] = {{5323, "TOTAL DE REGISTROS", sums_.CONT_FEC},
                     {5500, "VALOR GIRO", sums_.CONT_GIR},
                     {5677, "VALOR COMISION", 0},
                     {5854, "VALOR PORTE", 0},
                     {6031, "VALOR IVA", 0},
                     {6208, "VALOR OFICINA", sums_.CONT_DES},
                     {6385, "VALOR IDENTIFICACION", sums_.CONT_DOC},
                     {6563, "VALOR NUMERO DE CUENTA", sums_.CONT_CTA}};
        std::vector items{text_box({573, 4667, kParagraphWidth, 500},
                                   "Para pagar a los beneficiarios contenidos en el archivo "
                                   "entregado, cuyas sumatorias consignadas en el registro de "
                                   "control son:")};
        // Each row becomes two labels at the same height, the caption at 615 and the sum at
        // kValues, so the eight rows add 16 items to the paragraph above them.
        for (const auto& [y, caption, sum] : lines) {
            items.push_back(label(615, y, caption));
            items.push_back(label(kValues, y, sum.plain()));
        }
        return items;
    }

    std::vector<print::Item> closing() const {
        using namespace print;
        // in_words() supplies the full stop, so the sentence needs none of its own. This is the
        // date payments begin; the one at the head of the letter is the draft date.
        return {text_box({573, 6948, kParagraphWidth, 500},
                         "La Fecha de inicio de pago de los giros será el día " +
                             in_words(glo.FECHA_PAGO)),
                line(604, 8510, 2300), label(615, 8542, REPRESENTANTE).bold(),
                label(615, 8667, CARGO).bold()};
    }

    // Belongs to one letter: RptGentiex() makes a new DebitLetter for each call, so nothing is
    // carried over from an earlier transfer.
    ControlSums sums_;
    Text<100> REPRESENTANTE;
    Text<50> CARGO;
    db::Table<dat::BCT>& bct = use<dat::BCT>();
};

}  // namespace
}  // namespace special

namespace Rqau {

void RptGentiex(Context& ctx) {
    special::DebitLetter(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
