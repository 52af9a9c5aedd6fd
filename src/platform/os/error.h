// A failure of the operating system: a file, a folder, a setting or a key.
#pragma once

#include <string>
#include <string_view>

#include "platform/values/failure.h"

namespace rqau::os {

// what() reads "No se pudo <action> <path>: <reason>".
class Error : public Failure {
public:
    // `code` is an errno value, which gives the reason.
    Error(std::string_view action, std::string path, int code);
    Error(std::string_view action, std::string path, int code, std::string reason);

    const std::string& path() const { return path_; }
    int code() const { return code_; }
    // In Spanish: "el archivo o su carpeta no existe".
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    int code_;
    std::string reason_;
};

}  // namespace rqau::os
