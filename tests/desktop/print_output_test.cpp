#include <gmock/gmock.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QSpinBox>
#include <QTimer>
#include <thread>

#include "desktop/application.h"
#include "desktop/gui_thread.h"
#include "desktop/preview_window.h"
#include "platform/os/file.h"
#include "platform/print/report.h"
#include "support/other_program.h"

namespace rqau::desktop {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

print::Document three_pages() {
    print::Report report({.area = {188, 1448, 8000, 9115},
                          .landscape = true,
                          .columns = {{"Nombre", 0, 900, "@s30"}, {"Valor", 1000, 500, "@n18.2"}}},
                         {});
    for (int row = 1; row <= 80; ++row) report.print_row({"Muñoz", 123'456'000.5 + row});
    return report.finish();
}

PreviewWindow* open_preview() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = dynamic_cast<PreviewWindow*>(widget)) return preview;
    }
    return nullptr;
}

void trigger(const QString& text) {
    for (QAction* action : open_preview()->findChildren<QAction*>()) {
        if (action->text().remove('&') == text) return action->trigger();
    }
    ADD_FAILURE() << "no action " << text.toStdString();
}

class PrintOutputTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    Application application;
    print::Output& output = application.desktop().print_output();
    const print::Document document = three_pages();
    const os::TemporaryFolder folder;
};

TEST_F(PrintOutputTest, WritesAPdfInWhichAnotherProgramFindsEveryDigit) {
    const std::string pdf = folder.file("lista.pdf");
    application.run([&] { EXPECT_TRUE(output.print(document, {.file = pdf})); });

    const std::string text = test::output_of("pdftotext -layout " + pdf + " -");
    EXPECT_THAT(text, ContainsRegex("Muñoz +123,456,001.50"));
    EXPECT_THAT(text, HasSubstr("123,456,080.50"));
    const std::string info = test::output_of("pdfinfo " + pdf);
    EXPECT_THAT(info, ContainsRegex("Pages: +3\n"));
    EXPECT_THAT(info, HasSubstr("792 x 612 pts"));
}

TEST_F(PrintOutputTest, FailsWhenThePdfCannotBeWritten) {
    application.run([&] {
        EXPECT_THROW(output.print(document, {.file = folder.file("no/lista.pdf")}), Failure);
    });
}

TEST_F(PrintOutputTest, ReadsALogoOntoWhitePaperAndReducesIt) {
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ASSERT_TRUE(image.save(QString::fromStdString(folder.file("logo.png"))));
    os::write_file(folder.file("roto.jpg"), "no es una imagen");

    const auto logo = output.read_logo(folder.file("logo.png"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->pixels, std::vector<std::uint8_t>(256 * 128 * 3, 0xFF));
    EXPECT_FALSE(output.read_logo(folder.file("roto.jpg")));
    ASSERT_EQ(mkfifo(folder.file("tubo.png").c_str(), 0600), 0);
    EXPECT_FALSE(output.read_logo(folder.file("tubo.png")));
    EXPECT_FALSE(output.read_logo("/dev/zero"));
}

TEST_F(PrintOutputTest, PreviewPagesZoomsAndRunsTheExtraActionOnTheCallersThread) {
    bool exported = false;
    QTimer user;
    user.callOnTimeout([&, paged = false]() mutable {
        if (open_preview() == nullptr) return;
        if (exported) return trigger("Imprimir");
        if (!std::exchange(paged, true)) {
            for (const char* action : {"Última", "Siguiente", "Anterior", "Acercar"})
                trigger(action);
            EXPECT_EQ(open_preview()->findChild<QSpinBox*>()->text(), "Página 2 de 3");
        }
        trigger("Exportacion");
    });
    user.start(1);

    print::PreviewSettings settings{.zoom = 100};
    application.run([&] {
        const auto caller = std::this_thread::get_id();
        const print::PreviewAction extra{"Exportacion", [&] {
                                             EXPECT_EQ(std::this_thread::get_id(), caller);
                                             post_to_gui([&] { exported = true; });
                                         }};
        EXPECT_TRUE(output.preview(document, {}, settings, extra));
    });
    EXPECT_EQ(settings.zoom, 125);
    EXPECT_EQ(open_preview(), nullptr);
}

}  // namespace
}  // namespace rqau::desktop
