// Writing a file by replacement, which write_file() and FileWriter::Mode::replace do: what is
// written goes to a draft beside the file, which is synced and then put in the file's place in one
// step, its folder synced. A reader sees the old file or the new one, whole, and so does whoever
// finds the disk after a failure, a kill or a power cut.
//
// The draft is named NAME.~rqau<pid>-<n>, and is a new file, never one that was there nor what a
// link there leads to. It is locked (os::FileLock's kind of lock) from its making until it is put
// in place, so that a second writer that asks for a FileLock on the file is held back. A run that
// is killed leaves its draft: the next replacement of the same file removes the drafts of it whose
// processes no longer run, but none that a process holds locked, since a process number speaks
// only of this machine and a draft written from another one into a shared folder looks dead here.
#pragma once

#include <string_view>

namespace rqau::os {

// Puts the bytes in place of the file in one step, and on disk: a reader sees the old or the new.
// A link is replaced, not what it leads to. Once the file is in place, the drafts of it that dead
// processes left beside it are removed, as FileWriter::Mode::replace does.
void write_file(std::string_view path, std::string_view bytes);

}  // namespace rqau::os
