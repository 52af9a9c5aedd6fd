// The drafts of a replacement, which write_file() and FileWriter::Mode::replace share. Not for the
// file layer's callers, who include platform/os/file.h; platform/os/replacement.h says what a
// replacement promises.
#pragma once

#include <string>

namespace rqau::os {

// Makes the draft of `target` and names it in `draft`: a new file, never one that was there
// (another machine's process may have this one's number), and no link there is followed. It is
// locked until its descriptor and `lock`, a copy of it, are both closed, so that the clean-up of
// another process, which may not see this one run, leaves it: close `lock` once the draft is put
// in place or removed. A file system that does no locks leaves it unlocked. -1, with errno, when
// it cannot be made.
int make_draft(const std::string& target, std::string& draft, int& lock);

// The moments at which another process may change what stands at a draft's name: a draft just
// made and not yet locked, and one that a dead process left, locked here and not yet removed.
enum class DraftMoment { made, locked_abandoned };
// Called at each of them with the draft's path, so that a test can make that change then. None
// outside tests.
inline void (*at_draft_moment)(DraftMoment moment, const std::string& draft) = nullptr;

void remove_draft(const std::string& draft);

// A run that is killed leaves its draft beside the file. Once the file has been replaced, the
// drafts of it that processes which no longer run left are removed. Nothing else is: a draft of
// a process that runs (this one's among them), or of one that this process may not see, is left
// alone, and so is anything that is not a plain file. A draft that cannot be removed stays.
void remove_dead_drafts(const std::string& target);

// In one step, replacing the file that has the name; on disk once the folder is synced.
void put_in_place(const std::string& draft, const std::string& target);

// A replacement keeps the permissions of the file that it replaces.
void keep_mode(const std::string& draft, const std::string& target);

// The file that a replacement takes the place of: the one that a link leads to, so that the link
// stays and what it leads to is written. None, and the file is written where it stands, for a
// device, which cannot be replaced whole, and for a link that leads nowhere yet; a folder is then
// refused as it would be in place. A file that may not be written is refused, though its folder
// would take a new one.
std::string replaced_file(const std::string& path);

}  // namespace rqau::os
