// The windows that this folder's procedures open on their own thread.
#pragma once

namespace rqau {

class Context;

// Each carries out GLOBALREQUEST on the row in its table's buffer.
namespace Tnau {
void FrmACUEMP(Context& ctx);  // ACU; the EMP buffer holds the row's employee
void FrmCNS(Context& ctx);
}  // namespace Tnau

namespace Rqau {
// The lookup of the billing agreements, CNV.
void SlcCNV_CPV(Context& ctx);
// Gives a value to the row in the buffer of GLO:QCL.
void FrmQCL_M(Context& ctx);
}  // namespace Rqau
}  // namespace rqau
