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
// The settings and the key of the stored connection texts are the program's own: a user's choice
// may read them, but no writer of the file layer writes them save their own (OwnFileWriting), as
// none but the one that makes a new database writes a database's name.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/file.h"

namespace rqau::os {

// A database that a connection has open, or that the office registers, for as long as the
// process lives. It need not exist yet. Any thread may call these.
void guard_database(std::string_view path);
// A file of the program's own, which the file layer writes only within an OwnFileWriting. A hidden
// one, as the key, is left out of the files that a user is shown to choose from.
void guard_own_file(std::string_view path, bool hidden = false);

// The refusal, told as a file that is not one to read or write is: what() reads "No se pudo
// escribir el archivo /datos/empresa-01.db-wal: es un archivo de una empresa, que solo su base de
// datos abre".
class GuardedFile : public NotAFile {
public:
    GuardedFile(std::string_view action, std::string path, std::string reason);
};

enum class Access { read, write };

// Throws GuardedFile when the path names a guarded database or a side file of one, or, to be
// written, a file of the program's own. A path that names nothing is left to the caller's opening.
void refuse_guarded(std::string_view path, Access access);
// Whether it is a database's side file, or the program's own file that holds a key, to be left out
// of the files that a user is shown to choose from.
bool hidden_from_choosers(std::string_view path);

// While it lives, this thread's writers may write that one path, a file of the program's own or a
// database that is being made; never a database's side file.
class OwnFileWriting {
public:
    explicit OwnFileWriting(std::string_view path);
    ~OwnFileWriting();
    OwnFileWriting(const OwnFileWriting&) = delete;
    OwnFileWriting& operator=(const OwnFileWriting&) = delete;

private:
    std::string previous_;
};

}  // namespace rqau::os
