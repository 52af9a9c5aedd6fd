// The file dialog that a save opens asks about, and refuses, the file that the program writes for
// the name chosen, which may end otherwise than the name typed.
#include <gmock/gmock.h>

#include <QFileDialog>
#include <QMessageBox>
#include <memory>
#include <string>
#include <vector>

#include "desktop/dialogs.h"
#include "platform/os/file.h"
#include "support/company_aliases.h"
#include "support/held_company.h"
#include "support/typed_names.h"

namespace rqau::desktop {
namespace {

using namespace testing;

TEST(TypedNamesTest, TheQuestionBeforeAFileIsReplacedNamesTheFileThatIsWritten) {
    const struct {
        const char* typed;
        const char* ending;
        bool stem;
        bool asked_later;
        std::vector<const char*> there;
        const char* asked;  // the file named by the question, or none
    } cases[] = {
        {"informe", ".pdf", false, false, {"informe", "informe.pdf"}, "informe.pdf"},
        {"informe.PDF", ".pdf", false, false, {"informe.PDF"}, "informe.PDF"},
        {"nuevo", ".pdf", false, false, {"nuevo"}, nullptr},
        {"datos.tqx", ".tqx", true, false, {"datos.tqx", "datos.tqx.tqx"}, "datos.tqx.tqx"},
        {"libro", ".xlsx", false, true, {"libro", "libro.xlsx"}, nullptr},
        {"otro", "", false, false, {"otro"}, "otro"},  // Qt asks, as it always has
    };
    for (const auto& one : cases) {
        const os::TemporaryFolder folder;
        for (const char* file : one.there) os::write_file(folder.file(file), "anterior");
        const ui::FileRequest request{.title = "Guardar reporte",
                                      .start = folder.path(),
                                      .save = true,
                                      .ending = one.ending,
                                      .stem = one.stem,
                                      .asked_later = one.asked_later};
        std::unique_ptr<QFileDialog> dialog(new_file_dialog(nullptr, request));
        dialog->show();
        const std::string typed = folder.file(one.typed);
        if (one.asked != nullptr) {
            const std::string question = std::string(one.asked) + " ya existe.";
            // Enter, which it opens on, answers "No".
            EXPECT_THAT(test::enter_name(*dialog, typed, QMessageBox::NoButton),
                        ElementsAre(HasSubstr(question)))
                << one.typed;
            EXPECT_TRUE(dialog->isVisible()) << one.typed;
            // Once: Qt does not ask too.
            EXPECT_THAT(test::enter_name(*dialog, typed, QMessageBox::Yes),
                        ElementsAre(HasSubstr(question)))
                << one.typed;
        } else {
            EXPECT_THAT(test::enter_name(*dialog, typed), IsEmpty()) << one.typed;
        }
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << one.typed;
        // As typed: the program adds the ending itself.
        EXPECT_THAT(dialog->selectedFiles(), ElementsAre(QString::fromStdString(typed)));
        for (const char* file : one.there) {
            EXPECT_EQ(os::read_file(folder.file(file)), "anterior") << file;
        }
    }
}

// The file that is written is refused, as the file layer refuses it, and the dialog stays open for
// another name; the locks on the company stay as they were.
TEST(TypedNamesTest, AFileOfTheCompanyIsRefusedByTheNameThatLeadsToIt) {
    const os::TemporaryFolder folder;
    const test::HeldCompany company(folder.file("empresa-01.db"));
    const os::TemporaryFolder others;
    struct Name {
        std::string typed;
        const char* ending;
    };
    std::vector<Name> names{{company.path(), ""}, {company.path() + "-shm", ""}};
    for (const std::string& alias :
         test::CompanyAliases(company.path(), others.path(), ".pdf").paths) {
        names.push_back({alias.substr(0, alias.size() - 4), ".pdf"});
    }
    for (const Name& name : names) {
        const ui::FileRequest request{.title = "Guardar reporte",
                                      .start = others.path(),
                                      .save = true,
                                      .ending = name.ending};
        std::unique_ptr<QFileDialog> dialog(new_file_dialog(nullptr, request));
        dialog->show();
        EXPECT_THAT(test::enter_name(*dialog, name.typed),
                    ElementsAre(HasSubstr(": es un archivo de una empresa, que solo su base de "
                                          "datos abre")))
            << name.typed;
        EXPECT_TRUE(dialog->isVisible()) << name.typed;
        EXPECT_EQ(test::process_locks(), company.locks()) << name.typed;
    }
}

}  // namespace
}  // namespace rqau::desktop
