// Other names of a company's database and of its side files, as a user may type or pick them for
// a file to read or write; and the database's bytes as another program sees them.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "support/other_program.h"

namespace rqau::test {

// Made in `folder`, each ending as the procedure ends its file's name (".HIS", ".xlsx"), so that
// the name the procedure makes leads to the company. `names` are those to type in the folder,
// without the ending; `paths` the same in full, and some ways to reach them by a longer path.
struct CompanyAliases {
    CompanyAliases(const std::string& database, const std::string& folder, std::string_view ending)
        : folder_(folder) {
        const std::string end(ending);
        alias(::symlink(database.c_str(), at("enlace" + end).c_str()), "enlace", end);
        alias(::link(database.c_str(), at("duro" + end).c_str()), "duro", end);  // the same file
        // Side files that SQLite has not made yet.
        alias(::symlink((database + "-journal").c_str(), at("diario" + end).c_str()), "diario",
              end);
        alias(::symlink((database + "-wal").c_str(), at("registro" + end).c_str()), "registro",
              end);
        os::create_folder(at("otra"));
        ::symlink(folder.c_str(), at("otra/carpeta").c_str());
        paths.push_back(at("otra/../enlace" + end));
        paths.push_back(at("otra/carpeta/duro" + end));
        if (end.empty()) {
            for (const char* side : {"", "-wal", "-shm", "-journal"}) {
                paths.push_back(database + side);
            }
        }
    }

    std::vector<std::string> names;
    std::vector<std::string> paths;

private:
    std::string at(const std::string& name) const { return os::join_path(folder_, name); }
    void alias(int made, const std::string& name, const std::string& end) {
        if (made != 0) return;  // a hard link across file systems, say
        names.push_back(name);
        paths.push_back(at(name + end));
    }

    std::string folder_;
};

// Read by another process: a read in this one would drop its locks on the file.
inline std::string bytes_seen_by_another_program(const std::string& path) {
    return output_of("sha256sum < '" + path + "'");
}

}  // namespace rqau::test
