#include "platform/db/driver.h"
#include "platform/db/error.h"

namespace rqau::db {

std::unique_ptr<Driver> open_odbc(const std::string&, int) {
    throw Error(Cause::unreachable, "Esta versión aún no se conecta por ODBC");
}

}  // namespace rqau::db
