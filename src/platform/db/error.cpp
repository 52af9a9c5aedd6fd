#include "platform/db/error.h"

#include "platform/db/owner.h"

namespace rqau::db {
namespace {

std::string text_of(Cause cause) {
    switch (cause) {
        case Cause::missing:
            return "No se encuentra la base de datos";
        case Cause::denied:
            return "Acceso denegado a la base de datos";
        case Cause::read_only:
            return "La base de datos es de solo lectura";
        case Cause::full:
            return "No queda espacio para la base de datos";
        case Cause::locked:
            return "La base de datos está bloqueada por otro usuario";
        case Cause::row_gone:
            return "Registro no disponible";
        case Cause::damaged:
            return "La base de datos está dañada";
        case Cause::unreachable:
            return "No hay conexión con el servidor de la base de datos";
        case Cause::duplicate_key:
            return "Llave duplicada";
        case Cause::structure:
            return "Falta una tabla o una columna";
        case Cause::refused:
            break;
    }
    return "Error de la base de datos";
}

std::string sentence(Cause cause, const std::string& driver_text, const std::string& table) {
    return text_of(cause) + (table.empty() ? "" : " (" + table + ")") + ": " +
           mask_password(driver_text);
}

}  // namespace

Error::Error(Cause cause, const std::string& driver_text, std::string table, std::string statement)
    : Failure(sentence(cause, driver_text, table)),
      cause_(cause),
      driver_text_(mask_password(driver_text)),
      table_(std::move(table)),
      statement_(std::move(statement)) {}

std::string Error::text() const {
    return text_of(cause_);
}

}  // namespace rqau::db
