// The text table RRU: the file in which a run tells its user what it did.
//
// It has one fixed name in the home folder. Only a run that would empty it while another run, of
// any process, is still writing to it takes another name. Each line, the last too, ends in CR LF,
// as in the suite's other text files. The threads of one run share one object.
// Nothing here throws: a log that cannot be written must not stop a run, so failure is remembered.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rqau {

class Process;

class RunLogFile {
public:
    static constexpr int kLineWidth = 1500;

    explicit RunLogFile(Process& process);
    ~RunLogFile();
    RunLogFile(const RunLogFile&) = delete;
    RunLogFile& operator=(const RunLogFile&) = delete;

    // Begins a run: the log is empty and open, and no line or failure is on record.
    void reset();

    // Appends a line, cut to kLineWidth characters and with blanks for control characters,
    // opening the file if need be. False when it could not be written.
    bool add(std::string_view line);
    // The same for several lines, in one write.
    bool add(const std::vector<std::string>& lines);

    // The lines so far are the run's header.
    void end_header();
    // Whether a line was asked for after the header.
    bool grew() const;
    // True, once a run, when such a line could not be written: whoever asks tells the user.
    bool take_loss();

    // Ends the run's claim on the file, which stays as it is. A later line opens it again.
    void close();

    std::string name() const;  // absolute path
    bool begun() const;        // whether it was ever reset
    int lines() const;         // asked for since the reset, written or not
    int lost_lines() const;    // those of them that could not be written
    // The first of those, as it would have been written; empty when none was lost.
    std::string first_lost_line() const;

private:
    bool append(std::string_view text, int lines);
    bool open_for_append();
    void close_file();

    Process& process_;
    mutable std::mutex mutex_;
    std::string name_;
    int file_ = -1;
    bool begun_ = false;
    int lines_ = 0;
    int lost_lines_ = 0;
    int header_lines_ = 0;
    int lost_header_lines_ = 0;
    std::string first_lost_line_;
    bool loss_taken_ = false;
};

}  // namespace rqau
