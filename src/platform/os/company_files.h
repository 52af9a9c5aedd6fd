// The files that nothing in this process but SQLite may open: every database that it knows of, and
// the files that SQLite keeps beside one (NAME-wal, NAME-shm, NAME-journal).
//
// On this system a process's locks on a file are dropped when it closes any descriptor of that
// file, whoever opened it. A read of a company's database by anything but its connection, even one
// that only looks at its first bytes, leaves the connection unlocked: another program then takes
// the company for unused, and folds and removes the log that the connection still writes into.
// So the file layer refuses, before it opens anything, a file that is one of them, however it is
// named: through a link, a hard link or another spelling of its path, since the file is found by
// its device and number, and a side file that is not there yet by its folder's and its name.
// Finding it opens nothing: it looks at the names alone (stat).
//
// The companies that an office registers are known from the moment that they are registered, by
// whichever program: the register is a file, which each check looks at by its identity, size and
// times, and reads again only once it has changed (guard_databases_named_in).
//
// No writer writes over, or adds to, a database that the process does not know of either: a file
// that begins as SQLite's do ("SQLite format 3"), or one named as a side file beside such a file.
// Only those first bytes are read, and only of a file that is none of those above, which no
// connection of this process can have open.
//
// The settings and the key of the stored connection texts are the program's own: no reader or
// writer of the file layer opens them save their own (OwnFileReading, OwnFileWriting), as none but
// the one that makes a new database writes a database's name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file.h"

namespace rqau::os {

// A database that a connection has open, or that the office registers, for as long as the
// process lives. It need not exist yet. Any thread may call these.
void guard_database(std::string_view path);
// A file of the program's own, which the file layer opens only within an OwnFileReading or an
// OwnFileWriting. A hidden one, as the key, is left out of the files that a user is shown to choose
// from.
void guard_own_file(std::string_view path, bool hidden = false);
// Guards the databases that `read` finds named in `file`, now and again at each check once the file
// has changed, so that one that another process names there is refused from that moment on. `read`
// runs on the checking thread, one at a time, and what its own reading checks is held to the
// databases known so far. A failure leaves those as they were, and `read` is called again at the
// next check. A database once guarded stays so. A second call for the same file replaces `read`.
void guard_databases_named_in(std::string_view file,
                              std::function<std::vector<std::string>()> read);

// The refusal, told as a file that is not one to read or write is: what() reads "No se pudo
// escribir el archivo /datos/empresa-01.db-wal: es un archivo de una empresa, que solo su base de
// datos abre".
class GuardedFile : public NotAFile {
public:
    GuardedFile(std::string_view action, std::string path, std::string reason);
};

enum class Access { read, write };

// Throws GuardedFile when the path names a guarded database or a side file of one, or a file of
// the program's own; and, to be written, an SQLite database or a side file of one. A path that
// names nothing is left to the caller's opening.
void refuse_guarded(std::string_view path, Access access);
// Whether it is a database's side file, or the program's own file that holds a key, to be left out
// of the files that a user is shown to choose from.
bool hidden_from_choosers(std::string_view path);

// While it lives, this thread's readers (Access::read) or writers (Access::write) may open that
// one path: a file of the program's own, or, to be written, a database that is being made; never
// a database's side file.
//     const os::OwnFileWriting own(path);
//     os::write_file(path, text);
template <Access kAccess>
class OwnFileUse {
public:
    explicit OwnFileUse(std::string_view path);
    ~OwnFileUse();
    OwnFileUse(const OwnFileUse&) = delete;
    OwnFileUse& operator=(const OwnFileUse&) = delete;

private:
    std::string previous_;
};

using OwnFileReading = OwnFileUse<Access::read>;
using OwnFileWriting = OwnFileUse<Access::write>;

}  // namespace rqau::os
