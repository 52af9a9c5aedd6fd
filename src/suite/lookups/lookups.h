// The lookups of the sibling modules. All are one selector window, driven by a table.
//
// A lookup starts on the row nearest to the key in its table's buffer. When the user chooses a row
// it is left in that buffer and GLOBALRESPONSE is completed; otherwise the response is cancelled
// and every buffer is as it was. With the view request in GLOBALREQUEST nothing can be chosen.
#pragma once

namespace rqau {

class Context;

// Each answers true when a row was chosen. An entry's "..." button goes through Procedure::call,
// which applies the user's rights; a direct call, `CO2::SLCEMP(ctx)`, selects unless the request is
// view. Where a second table is named, its rows are listed under the first's, and its buffer takes
// the one highlighted there, or is cleared when there is none.

namespace CO2 {
// EMP, on whichever database its buffer points at; limited by the user's employee filter, and by
// the classification GLO:CLASIFICAEMP = GLO:DESDEEMP when both are set.
bool SLCEMP(Context& ctx);
bool SLCEMPN(Context& ctx);     // the same, within the payroll GLO:TIPO_NOM, GLO:CLASE_NOM
bool SLCCPT(Context& ctx);      // CPT, the concepts that the user may see
bool BRWAGC(Context& ctx);      // AGC, groupings of concepts
bool BRWAGR(Context& ctx);      // AGR, groupings of employees, and one of its values in AGD
bool BRWAGR_EMP(Context& ctx);  // the same
bool BRWTMT(Context& ctx);      // TMT, motives of an increase
bool BRWIMP(Context& ctx);      // CTI, classes of tax tables
bool BRWCPC(Context& ctx);      // CPC, accounting periods of the company GLO:CIAUSR
// Not a lookup: the editor of the concept equivalences CEQ.
void BRWCEQ(Context& ctx);
}  // namespace CO2

namespace NOM {
bool SLCNOM(Context& ctx);    // NOM, the payrolls that the user may see
bool BRWCNMN(Context& ctx);   // CNM, payroll classes
bool SLCCPR(Context& ctx);    // CPR, periods of GLO:TIPO_NOM, GLO:CLASE_NOM (all if blank)
bool SLCCPR1(Context& ctx);   // the same
bool SLCCPRN(Context& ctx);   // CPR, periods of the payroll in the NOM buffer (all if blank)
bool SLCCPRNP(Context& ctx);  // as SLCCPR
bool SLCENV(Context& ctx);    // ENV, batches of novelties
}  // namespace NOM

namespace COMUN {
bool BRWREL(Context& ctx);  // REL, labour relations
bool BRWRSI(Context& ctx);  // RSI, union relations
bool BRWCCF(Context& ctx);  // CCF, compensation funds
bool BRWOFI(Context& ctx);  // OFI, oficios
bool BRWCIU(Context& ctx);  // CIU, cities
bool SLCWAD(Context& ctx);  // WAD, rows of the generic table in the PLT buffer
}  // namespace COMUN

namespace CO3 {
bool BRWTUR(Context& ctx);  // TUR, shifts
bool BRWHOR(Context& ctx);  // HOR, schedules
}  // namespace CO3

namespace WOLB0 {
bool BRWTRC(Context& ctx);  // TRC, levels of the structure
bool BRWDTS(Context& ctx);  // DTS, values of the level GLO:INDICE
bool BRWDTX(Context& ctx);  // DTX, values of the level GLO:INDICE in the company GLO:CIAUSR
bool BRWEPR(Context& ctx);  // EPR, companies within one database
}  // namespace WOLB0

namespace WOLB2 {
bool BRWBCO(Context& ctx);  // BCO, banks, and the company's account there in BCT
}  // namespace WOLB2

namespace TPOL {
// PLT, generic tables of the kind GLO:TIPOPLT, and one of its variables in PLX.
bool BRWPLT(Context& ctx);
}  // namespace TPOL

namespace SEQ01 {
bool BRWESV(Context& ctx);  // ESV, services of the social-security entities
}  // namespace SEQ01

namespace KEV55 {
bool SLCCIA(Context& ctx);  // CIA, the companies' databases; their owners are never shown
}  // namespace KEV55

}  // namespace rqau
