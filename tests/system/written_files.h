// What a run that was stopped, by a kill or a full disk, left of the files that it writes.
#pragma once

#include <string>

#include "trial.h"

namespace rqau::test {

// The run log and the histories of changes, which are written a line at a time.
bool grows_by_lines(const std::string& name);

// Whether the file that the run writes under that name is in `home` as it writes it when nothing
// goes wrong, byte for byte (but for the home folder that it names); a spreadsheet, whose zip holds
// the second in which it was packed, when its zip is whole; a file written a line at a time when
// it has as many bytes.
bool is_whole(const Reference& well, const std::string& home, const std::string& name);

// How the run that wrote them ended.
enum class Ending {
    killed,  // nothing was closed
    ended,   // it went on to its end as far as it could
};

// Each file that the run writes when nothing goes wrong, as found in `home`: whole (byte for byte
// what it wrote then), or not there. Files that are written a line at a time, the run log and the
// histories of changes, are held to torn_lines() instead. A comma-separated report lists what the
// run did: one that ended may list less, in lines that the run writes when nothing goes wrong.
// Describes each file that is neither.
Lines torn_files(const Reference& well, const std::string& home, Ending ending);

// The file is missing, empty, or a run of whole lines: each, the last too, ends in CR LF, and none
// holds a CR or an LF of its own. A killed run may leave the line that it was writing cut short,
// since a kill can stop a write in the middle, and no process is left to take the piece off.
// Describes the first line that is not whole.
Lines torn_lines(const std::string& path, Ending ending);

}  // namespace rqau::test
