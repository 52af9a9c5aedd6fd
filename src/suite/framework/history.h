// The audit histories: images of rows that were added, changed or deleted.
//
// A history is the file NAME.HIS in the folder GLO:PATH. It only grows, by one line of text an
// entry: date (yyyy-mm-dd), time (hh:mm:ss.cc), user, table prefix, action and image, separated by
// tabs. Bytes outside printable ASCII, and the backslash, are written as \xNN, and a run of zeros
// or blanks as one of them and its length: \x00\{12}. So every image can be recovered exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/values/date.h"

namespace rqau {

class Context;
namespace db {
class TableBase;
}

// The actions of an entry. The first three are the codes of the form's request.
inline constexpr int kLogInserted = 1;
inline constexpr int kLogChanged = 2;
inline constexpr int kLogDeleted = 3;
inline constexpr int kLogImageBefore = 9;

// Appends one entry, which is on disk when the call returns. Throws os::Error when it cannot be
// written or when the name is no plain file name. `time` is the clock's, in hundredths.
void MAKELOG(Context& ctx, std::string_view history, std::string_view prefix,
             std::string_view image, int action, std::string_view user, Date date, int time);

// Gathers the entries of one unit of work, so that a purge waits for the disk once and not for
// every row. Call write() just before the commit; entries that were not written are dropped.
class HistoryBatch {
public:
    HistoryBatch(Context& ctx, std::string_view history);

    void MAKELOG(std::string_view prefix, std::string_view image, int action, std::string_view user,
                 Date date, int time);
    // Fails as the free MAKELOG does. The batch is empty afterwards, and can be used again.
    void write();

private:
    std::string folder_;
    std::string name_;
    std::string lines_;
};

// The bytes of a record, cut or padded with blanks to `width`.
std::string history_image(std::string record, std::size_t width);

// Adds to the batch the row in the table's buffer, as one that a purge by GLO:USUARIO deletes now.
void log_purged_row(Context& ctx, HistoryBatch& history, std::string_view prefix,
                    const db::TableBase& row);

struct HistoryEntry {
    std::string date;
    std::string time;
    std::string user;
    std::string prefix;
    int action = 0;
    std::string image;
};
// The entries of a history, oldest first; none when it was never written. Throws os::Error for a
// damaged one.
std::vector<HistoryEntry> read_history(Context& ctx, std::string_view history);

}  // namespace rqau
