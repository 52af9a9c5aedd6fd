#include "appearance.h"

#include <gmock/gmock.h>

#include <QPushButton>

namespace rqau::test {
namespace {

// The tour expects no flaws, which would mean nothing if none could be found.
TEST(AppearanceTest, FindsEachKindOfFlaw) {
    QWidget window;
    window.setFixedSize(300, 800);
    (new QPushButton("&Salir", &window))->setGeometry(0, 100, 100, 30);
    (new QPushButton("&Seleccionar", &window))->setGeometry(0, 0, 20, 30);
    window.show();
    using testing::StartsWith;
    EXPECT_THAT(
        flaws_of(window),
        testing::ElementsAre(StartsWith("larger than the screen"), StartsWith("cut caption"),
                             StartsWith("one accelerator"), StartsWith("Tab goes back")));
}

}  // namespace
}  // namespace rqau::test
