// A replacement under a power cut. What the writers tell the disk watch is replayed on a model of
// a disk, which is cut after each change: the file must then be the old one or the new one, whole,
// and the new one once the writer has returned.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/file.h"

namespace rqau::os {
namespace {

using Kind = DiskChange::Kind;

// A change as the watch was told of it, kept.
struct Recorded {
    Kind kind;
    int descriptor;
    std::string path;
    std::string to;
    std::string bytes;
    long long length;
};

class Recorder final : public DiskWatch {
public:
    void saw(const DiskChange& change) override {
        changes.push_back({change.kind, change.descriptor, std::string(change.path),
                           std::string(change.to), std::string(change.bytes), change.length});
    }

    std::vector<Recorded> changes;

private:
    const DiskWatching watching_{*this};
};

// A disk as the power may leave it. A file's data is sure to be on it once the file is synced, and
// a name once its folder is; until then each may have reached it or not, and of what was written
// to a file since its sync, any first part may have, the last write torn in half.
class Disk {
public:
    // Files that are on the disk, whole.
    explicit Disk(const std::map<std::string, std::string>& files) {
        for (const auto& [path, bytes] : files) {
            names_[path] = durable_names_[path] = std::ssize(files_);
            files_.push_back({.durable = bytes});
        }
    }

    void apply(const Recorded& change) {
        switch (change.kind) {
            case Kind::opened:
                if (!names_.contains(change.path)) {
                    names_[change.path] = std::ssize(files_);
                    files_.emplace_back();
                }
                open_[change.descriptor] = names_[change.path];
                break;
            case Kind::wrote:
            case Kind::truncated:
                files_[open_.at(change.descriptor)].pending.push_back(change);
                break;
            case Kind::synced: {
                File& file = files_[open_.at(change.descriptor)];
                for (const Recorded& pending : file.pending) apply_to(file.durable, pending);
                file.pending.clear();
                break;
            }
            case Kind::renamed:
                names_[change.to] = names_.at(change.path);
                names_.erase(change.path);
                break;
            case Kind::removed:
                names_.erase(change.path);
                break;
            case Kind::folder_synced:
                std::erase_if(durable_names_, [&](const auto& name) {
                    return folder_of(name.first) == change.path;
                });
                for (const auto& [name, file] : names_) {
                    if (folder_of(name) == change.path) durable_names_[name] = file;
                }
                break;
        }
    }

    // Every file that a cut now may leave at `path`, or none.
    std::vector<std::optional<std::string>> after_cut(const std::string& path) const {
        std::vector<std::optional<std::string>> left;
        for (const auto* names : {&durable_names_, &names_}) {
            const auto found = names->find(path);
            if (found == names->end()) {
                left.emplace_back();
                continue;
            }
            const File& file = files_[found->second];
            std::string bytes = file.durable;
            left.emplace_back(bytes);
            for (const Recorded& pending : file.pending) {
                if (pending.kind == Kind::wrote) {
                    left.emplace_back(bytes + pending.bytes.substr(0, pending.bytes.size() / 2));
                }
                apply_to(bytes, pending);
                left.emplace_back(bytes);
            }
        }
        return left;
    }

private:
    struct File {
        std::string durable;
        std::vector<Recorded> pending;  // writes and truncations since the last sync
    };

    static void apply_to(std::string& bytes, const Recorded& change) {
        if (change.kind == Kind::wrote) {
            bytes += change.bytes;
        } else {
            bytes.resize(std::min<std::size_t>(bytes.size(), change.length));
        }
    }

    std::vector<File> files_;
    std::map<std::string, long> names_;          // as they are
    std::map<std::string, long> durable_names_;  // as the folders' last syncs left them
    std::map<int, long> open_;
};

std::string shown(const std::optional<std::string>& file) {
    if (!file) return "no file";
    return std::to_string(file->size()) + " bytes: " + file->substr(0, 40);
}

TEST(FilePowerCutTest, AReplacedFileIsTheOldOrTheNewWholeAndTheNewOnceWritten) {
    // Lines of 400 characters, as in a bank file, written in several blocks.
    std::string lines;
    for (int line = 0; line < 500; ++line) lines += std::string(398, 'a' + line % 26) + "\r\n";
    const struct {
        const char* how;
        void (*write)(const std::string& path, const std::string& bytes);
        bool through_link;  // as well as by the file's own name
    } writers[] = {
        {"closed",
         [](const std::string& path, const std::string& bytes) {
             FileWriter file(path, FileWriter::Mode::replace);
             for (std::size_t line = 0; line < bytes.size(); line += 400) {
                 file.write(bytes.substr(line, 400));
             }
             file.close();
         },
         true},
        {"synced half way, then closed",
         [](const std::string& path, const std::string& bytes) {
             FileWriter file(path, FileWriter::Mode::replace);
             file.write(bytes.substr(0, bytes.size() / 2));
             file.sync();
             file.write(bytes.substr(bytes.size() / 2));
             file.close();
         },
         true},
        // Which replaces a link itself.
        {"write_file",
         [](const std::string& path, const std::string& bytes) { write_file(path, bytes); }, false},
    };
    const struct {
        const char* how;
        bool through_link;
        std::optional<std::string> old;
    } cases[] = {
        {", over a file", false, "antes\r\n"},
        {", no file before", false, std::nullopt},
        // A link that leads nowhere yet is written where it stands, as a device is.
        {", through a link into another folder", true, "antes\r\n"},
    };
    for (const auto& writer : writers) {
        for (const auto& [how, through_link, old] : cases) {
            if (through_link && !writer.through_link) continue;
            SCOPED_TRACE(std::string(writer.how) + how);
            const TemporaryFolder folder;
            const TemporaryFolder elsewhere;
            const std::string path = folder.file("pagos.txt");
            // The file that a cut must leave old or new: the one that the link leads to.
            const std::string file = through_link ? elsewhere.file("pagos.txt") : path;
            std::map<std::string, std::string> on_disk;
            if (old) {
                write_file(file, *old);
                on_disk[file] = *old;
            }
            if (through_link) std::filesystem::create_symlink(file, path);
            Recorder recorder;
            writer.write(path, lines);
            ASSERT_EQ(read_file(file), lines);

            Disk disk(on_disk);
            const std::size_t changes = recorder.changes.size();
            for (std::size_t done = 0; done <= changes; ++done) {
                if (done > 0) disk.apply(recorder.changes[done - 1]);
                for (const auto& left : disk.after_cut(file)) {
                    if (done == changes) {
                        EXPECT_EQ(left, lines) << "once written, " << shown(left);
                    } else {
                        EXPECT_TRUE(left == old || left == lines)
                            << "cut after change " << done << " of " << changes << ": "
                            << shown(left);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace rqau::os
