#include "measure.h"

#include <fmt/core.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "plain_sqlite.h"
#include "platform/db/any_table.h"
#include "round_trips.h"
#include "support/test_database.h"

namespace rqau::bench {
namespace {

// What the office writes for itself, and the defaults of the user variables that a tool reads.
constexpr std::string_view kNotCompared[] = {"CIA ", "VSV "};
// All that the job on the server reads.
constexpr std::string_view kTablesOnServer[] = {"TNM", "TMT", "EMP", "HSL", "EMPV"};

// Gives the text that `work` gave in a child process, or throws what it threw.
std::string in_own_process(const std::function<std::string()>& work) {
    const os::TemporaryFolder folder;
    const std::string answer = folder.file("answer");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("No process could be started");
    if (child == 0) {
        try {
            os::write_file(answer, work());
            _exit(0);
        } catch (const std::exception& error) {
            os::write_file(answer, error.what());
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) throw std::runtime_error(fmt::format("Signal {}", WTERMSIG(status)));
    if (WEXITSTATUS(status) != 0) throw std::runtime_error(os::read_file(answer));
    return os::read_file(answer);
}

// On disk, or the run's first sync would pay for the copy.
void copy_durably(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to);
    os::FileWriter(to, os::FileWriter::Mode::append).sync();
}

void copy_to_server(const std::string& path, db::Connection& server) {
    db::Connection file(path);
    db::UnitOfWork work(server);
    for (const std::string_view name : kTablesOnServer) {
        const db::AnyTable table(server, name);
        for (const db::Row& row : file.query(fmt::format("SELECT * FROM {}", name))) table.add(row);
    }
    work.commit();
    server.execute("ANALYZE");
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

Measure time(const Job::Step& step, Office& office) {
    const long long trips = round_trips();
    const std::clock_t processor = std::clock();
    const auto start = std::chrono::steady_clock::now();
    step(office);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {.seconds = elapsed.count(),
            .processor_seconds = static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC,
            .megabytes = peak_megabytes(),
            .round_trips = round_trips() - trips};
}

Measure run(const Job& job, Side side, const os::TemporaryFolder& folder) {
    std::optional<test::TestDatabase> server;
    if (job.on_server) {
        if (!test::TestDatabase::server_configured()) throw std::runtime_error("No server");
        copy_to_server(folder.file(kMainFile), server.emplace().connection());
    }
    Office office(folder.path(), server ? server->owner() : folder.file(kMainFile));
    if (job.prepare) job.prepare(office);
    const int rows = job.pending(office);
    if (rows <= 0) throw std::runtime_error("It has nothing to do");

    Measure measure = time(side == Side::floor ? job.floor : job.run, office);
    measure.rows = rows;
    office.require_no_trouble();
    if (const int left = job.pending(office)) {
        throw std::runtime_error(fmt::format("It left {} of {} rows undone", left, rows));
    }
    if (!job.floor) return measure;
    for (const char* name : {kMainFile, kSecondFile}) {
        for (const std::string& table : fingerprints(folder.file(name))) {
            const auto is_it = [&](std::string_view other) { return table.starts_with(other); };
            if (std::ranges::none_of(kNotCompared, is_it)) measure.tables.push_back(table);
        }
    }
    return measure;
}

std::string as_text(const Measure& measure) {
    return fmt::format("{}\n{}\n{}\n{}\n{}\n{}", measure.seconds, measure.processor_seconds,
                       measure.megabytes, measure.rows, measure.round_trips,
                       join(measure.tables, "\n"));
}

Measure from_text(const std::string& text) {
    const std::vector<std::string> lines = split(text, '\n');
    return {std::stod(lines[0]), std::stod(lines[1]),  std::stod(lines[2]),
            std::stoi(lines[3]), std::stoll(lines[4]), {lines.begin() + 5, lines.end()}};
}

}  // namespace

Model::Model(int employees) : employees_(employees) {
    in_own_process([this] {
        make_model(folder_.path(), employees_);
        return std::string();
    });
}

Measure Model::measure(const Job& job, Side side) const {
    const os::TemporaryFolder office;
    for (const char* name : {kMainFile, kSecondFile}) {
        copy_durably(folder_.file(name), office.file(name));
    }
    return from_text(in_own_process([&] { return as_text(run(job, side, office)); }));
}

}  // namespace rqau::bench
