// Increase files, equivalences, histories and the progress file of a web request.
#include <gtest/gtest.h>

#include <fstream>

#include "fuzz/targets/small_company.h"
#include "fuzz/targets/targets.h"
#include "module/increases/text_file_lines.h"
#include "module/procedures.h"
#include "module/reassign/equivalence_file.h"
#include "platform/ui/no_display.h"
#include "platform/values/encoding.h"
#include "suite/framework/history.h"
#include "suite/unattended_usage.h"

namespace rqau::fuzz {
namespace {

constexpr const char* kLayouts[] = {"Normal", "Asignaturas"};

// All that the readers need of a process. They use no database.
struct Office {
    os::TemporaryFolder home;
    ui::NoDisplay desktop;
    FixedClock clock{Date::from(2025, 3, 7)};
    test::FakeLauncher launcher;
    Process process{
        {.home = home.path(), .desktop = &desktop, .clock = &clock, .launcher = &launcher}};
    Context ctx{process};
};

void read(std::string_view bytes) {
    Office office;
    const std::string path = office.home.file("F.HIS");
    put_file(path, bytes);

    reassign::Equivalences equivalences;
    const bool loaded = equivalences.CargaArchivoEquivalencias(office.ctx, path);
    const std::vector<std::string> whole = os::read_lines(path);
    for (const std::string& line : whole) {
        EXPECT_TRUE(is_utf8(line));
        EXPECT_EQ(equivalences.BuscaEquivalencia(cut(line, 20)).has_value(), loaded);
        increases::ATX::read(line);
        increases::EMPMX::read(line, increases::EMPMX::kSlots);
    }
    // A reader of a narrow layout, so that the seeds' lines are cut: the lines of the whole read,
    // each at most that long, and never a character split. A file marked as UTF-8 but holding bytes
    // of no UTF-8 may read better cut, when those bytes lie beyond the cut.
    constexpr int kNarrow = 7;
    os::LineReader narrow(path, kNarrow);
    std::size_t count = 0;
    for (std::string line; narrow.next(line); ++count) {
        ASSERT_LT(count, whole.size());
        EXPECT_TRUE(is_utf8(line));
        if (constexpr std::string_view mark = "\xEF\xBB\xBF";
            !bytes.starts_with(mark) || is_utf8(bytes.substr(mark.size()))) {
            EXPECT_EQ(line, cut(whole[count], kNarrow));
        }
        EXPECT_LE(length(line), kNarrow);
    }
    EXPECT_EQ(count, whole.size());

    try {
        read_history(office.ctx, "F");
    } catch (const os::Error&) {
    }

    MAKELOG(office.ctx, "G", "EMP", bytes, kLogDeleted, "ana", office.clock.today(), 1);
    EXPECT_EQ(read_history(office.ctx, "G").at(0).image, bytes);
}

Seeds seeds() {
    Seeds seeds = increase_lines();
    seeds.push_back(
        "100                 A1\r\n200                 \xD1"
        "2\r\n\x1A");
    seeds.push_back("\xEF\xBB\xBFÑ100                A1\n");
    seeds.push_back(
        "\xEF\xBB\xBF"
        "a€€€€€€€€€€€€€€€€€€€€\r\n");
    seeds.push_back("2025-03-07\t10:30:00.00\tana\tEMP\t3\t100 \\{17}\\xF1\\x00\\{12}\r\n");
    return seeds;
}

void import_file(std::string_view bytes) {
    const auto usage = Pau0302_usage();
    usage.record.set("TIP_AUMENTO", take_choice(bytes, kLayouts));
    usage.record.set("COD_MOTIVO", "01");
    SmallCompany::make()->run_with_file("Pau0302", usage.record.pack(), bytes);
}

Seeds import_seeds() {
    return {'\0' + increase_lines()[0], '\1' + increase_lines()[1]};
}

void follow(std::string_view bytes) {
    SmallCompany::make()->follow_web_request(bytes);
}

Seeds progress_seeds() {
    return {
        "Empieza\r\n50% ma\xF1"
        "ana\r\nListo: Fin_Proceso 3.1\r\n",
        "Empieza"};
}

}  // namespace

void put_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

Seeds increase_lines() {
    return {"100         20250307000300000050000000001250\r\n",
            "200                 15/01/202530-06-2025H2025A   10.5      SA   1e3       N\r\n"};
}

const Target kTextFiles{"text_files", read, seeds};
const Target kIncreaseFiles{"increase_files", import_file, import_seeds};
const Target kWebProgress{"web_progress", follow, progress_seeds};

}  // namespace rqau::fuzz
