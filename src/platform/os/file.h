// Reading and writing files: the one header that the file layer's callers include. Text files are
// Windows-1252 with CR LF on disk and UTF-8 in memory. Every failure is thrown as os::Error.
// Nothing that is read is locked, so a file may be read while another process writes it; only a
// replacement's draft is, while it is written.
//
//     file_reader.h    reading a file whole or line by line, and refusing what is no file
//     file_writer.h    writing a file, in place or by replacement
//     replacement.h    what a replacement promises, and write_file()
//     temporary.h      temporary folders and files
//     disk_watch.h     what the writers do to the disk, for a test to watch
//
// company_files.h keeps a company's files out of all of them.
#pragma once

#include "platform/os/disk_watch.h"
#include "platform/os/file_reader.h"
#include "platform/os/file_writer.h"
#include "platform/os/replacement.h"
#include "platform/os/temporary.h"
