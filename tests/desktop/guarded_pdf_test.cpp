// Qt writes a report's PDF itself, by its name: the print output asks the file layer's guard first,
// which refuses a database that the program does not know of and a company registered since the
// program began, as it refuses those that it opened.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

#include "desktop/application.h"
#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/print/report.h"
#include "support/by_hand.h"
#include "support/other_program.h"

namespace rqau::desktop {
namespace {

class GuardedPdfTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    static print::Document one_page() {
        print::Report report(
            {.area = {188, 1448, 8000, 9115}, .columns = {{"Nombre", 0, 900, "@s30"}}}, {});
        report.print_row({"Muñoz"});
        return report.finish();
    }

    void make_database(const std::string& path) {
        test::output_of(
            fmt::format("sqlite3 '{}' 'CREATE TABLE EMP (EMPLEADO TEXT); INSERT INTO EMP VALUES "
                        "(100)'",
                        path));
    }

    Application application;
    print::Output& output = application.desktop().print_output();
    const os::TemporaryFolder folder;
};

TEST_F(GuardedPdfTest, IsNotWrittenOverADatabaseThatTheProgramDoesNotKnowOrRegisteredSince) {
    const std::string listing = folder.file("empresas");
    os::write_file(listing, "");
    os::guard_databases_named_in(listing, [listing] { return os::read_lines(listing); });
    const std::string unknown = folder.file("ajena.pdf");
    const std::string registered = folder.file("otra.pdf");
    make_database(unknown);
    make_database(registered);
    os::write_file(listing, registered + "\n");
    std::filesystem::create_symlink(registered + "-wal", folder.file("registro.pdf"));

    const print::Document document = one_page();
    for (const std::string& path : {unknown, registered, folder.file("registro.pdf")}) {
        const std::string before = test::read_by_hand(path);
        application.run(
            [&] { EXPECT_THROW(output.print(document, {.file = path}), os::GuardedFile) << path; });
        EXPECT_EQ(test::read_by_hand(path), before) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(registered + "-wal"));

    // A file that only has a database's name is a user's, and takes the PDF.
    const std::string named = folder.file("notas.db.pdf");
    os::write_file(named, "100\r\n");
    application.run([&] { EXPECT_TRUE(output.print(document, {.file = named})); });
    EXPECT_TRUE(test::read_by_hand(named).starts_with("%PDF"));
}

}  // namespace
}  // namespace rqau::desktop
