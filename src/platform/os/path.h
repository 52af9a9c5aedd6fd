// Paths as the suite's users and settings write them: "\" separates folders as "/" does, and
// trailing blanks do not count. Every function of this folder takes paths in that form. A path that
// starts with a drive letter ("C:\DATOS") names nothing here: it does not exist, and using it
// fails.
#pragma once

#include <string>
#include <string_view>

namespace rqau::os {

// The form that the system takes. Throws Error for a blank path or one with a drive letter.
std::string native_path(std::string_view path);
// The same, from the root and without "." or "..".
std::string absolute_path(std::string_view path);
// With one separator between them; a blank folder gives the name alone.
std::string join_path(std::string_view folder, std::string_view name);
// What comes before the last separator; "." when there is none.
std::string folder_of(std::string_view path);
// What comes after the last separator.
std::string file_name(std::string_view path);

bool file_exists(std::string_view path);
bool folder_exists(std::string_view path);

// These throw Error.
// With the folders above it; one that exists is left as it is.
void create_folder(std::string_view path);
// False when there was no such file.
bool remove_file(std::string_view path);
// Replaces `to`.
void rename_file(std::string_view from, std::string_view to);
long long file_size(std::string_view path);

}  // namespace rqau::os
