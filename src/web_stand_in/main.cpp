// Stands in for the suite's web-processes program: it runs nothing, and says so in the request's
// interface file, in its working folder.
//
//     rqweb-ausente NUMBER,PROCESS,COMPANY,USER,PASSWORD,GROUP,1
#include <fmt/core.h>

#include "platform/os/file.h"
#include "platform/values/text.h"

int main(int argc, char** argv) {
    using namespace rqau;
    const std::vector<std::string> list = split(argc == 2 ? argv[1] : "", ',');
    if (list.size() < 4) {
        fmt::print(stderr, "rqweb-ausente: se inicia desde «Procesos por WEB».\n");
        return 2;
    }
    const std::string &number = list[0], &process = list[1], &user = list[3];
    try {
        os::FileWriter file(os::file_name(process + number + user + ".TXT"),
                            os::FileWriter::Mode::create);
        // The line with the end marker is the one that stays on the user's screen.
        file.write_line(fmt::format(
            "El proceso {} no se ejecutó: el programa de procesos web no está instalado "
            "(fin_proceso)",
            process));
        file.close();
    } catch (const os::Error& error) {
        fmt::print(stderr, "rqweb-ausente: {}\n", error.what());
    }
    return 1;
}
