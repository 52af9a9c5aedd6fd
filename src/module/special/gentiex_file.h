// The Gentiex file, Banco Agrario's format for bulk payments. A block is a line of titles, a
// control record and one line a payment; every line is 400 characters of Windows-1252 and CR LF,
// with its fields between '|'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "module/special/bank_transfer.h"
#include "platform/os/file.h"
#include "platform/os/file_lock.h"

namespace rqau::special {

// What the window says of a transfer. The widths are those of the file's columns.
struct GentiexRequest {
    Text<8> N_TRANS;
    PaymentTerms terms;
    Text<4> OFIEXP;  // issuing office
    Text<4> COD_CONVENIO;
    TransferTrace trace;

    // The requester.
    Text<2> TIP_DTO_SOL;
    Text<11> DOCTO_SOL;
    Text<1> DIG_VR;
    Text<25> APELLIDO;
    Text<19> NOMBRE;
    Text<30> DIRECCION;
    Text<10> TELEFONO;
};

// The lines of one block, unpadded. None when the transfer has no payment or could not be read,
// and the user has then been told.
std::vector<std::string> RECONSTRUIR_GENTIEX(Context& ctx, const GentiexRequest& request);

// Closed to other writers while it is open, whether the file is there or not. What it writes goes
// beside the file, and close() puts the whole in its place: until then, and for good if it is never
// closed, the file is as it was, so that neither a failure nor a killed process leaves it torn.
// Failures are thrown as os::Error.
class GentiexFile {
public:
    // To `replace` starts it empty; otherwise it starts from what the file holds, which must exist.
    GentiexFile(std::string_view path, bool replace);

    // Adds the whole block after what the file holds.
    void append(const std::vector<std::string>& block);
    // Puts the file in place, and on disk.
    void close();

private:
    os::FileLock lock_;
    os::FileWriter file_;
};

}  // namespace rqau::special
