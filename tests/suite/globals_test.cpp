/*
 * Checks how a thread's copy of the globals is merged into the published one, how a global is
 * found by name, and when the queue of criteria is sorted again.
 */
#include "suite/globals/globals.h"

#include <gmock/gmock.h>

namespace rqau {
namespace {

TEST(GlobalsTest, ThreadsThatChangeDifferentGlobalsDoNotUndoEachOther) {
    Glo published;
    published.E_D = "old";
    const Glo start = published;
    Glo first = start;
    Glo second = start;
    first.E_D = "";
    second.E_H = "200";
    second.QCL.add({.CLASIFICA = "Area"});

    publish_changes(start, first, published);
    // The second copy still holds "old" in E_D, but that equals its start, so it counts as
    // unchanged and does not overwrite the blank published by the first.
    publish_changes(start, second, published);

    EXPECT_EQ(published.E_D, "");
    EXPECT_EQ(published.E_H, "200");
    EXPECT_EQ(published.QCL, second.QCL);
}

TEST(GlobalsTest, AreFoundByNameInAnyCaseExceptThePassword) {
    Glo glo;
    Kev kev;
    find_global(glo, kev, "glo:Filtrado").value().set("EMP.AREA = '1'");
    find_global(glo, kev, "KEV:USUARIO").value().set("ana");

    EXPECT_EQ(glo.FILTRADO, "EMP.AREA = '1'");
    EXPECT_EQ(kev.USUARIO, "ana");
    EXPECT_EQ(glo.USUARIO, "");
    // Besides the password, an unknown name, a name without its prefix and an empty name find
    // nothing.
    for (const char* name : {"GLO:PASSWORD", "GLO:NOTHING", "FILTRADO", ""}) {
        EXPECT_FALSE(find_global(glo, kev, name)) << name;
    }
}

TEST(GlobalsTest, ACriterionMovesToItsPlaceOnlyWhenItIsPut) {
    CriteriaQueue queue;
    for (const char* name : {"Oficio", "Area", "Grupo"}) queue.add({.CLASIFICA = name});
    const auto names = [&] {
        std::string text;
        for (const Criterion& row : queue.rows) text += row.CLASIFICA + " ";
        return text;
    };

    ASSERT_TRUE(queue.get(0));
    // Row 0 is Area. Changing the buffer moves nothing until put() stores it, and then the higher
    // number sends Area last.
    queue.buffer.CNS = queue.buffer.CNS1 = 1;
    EXPECT_EQ(names(), "Area Grupo Oficio ");
    queue.put();
    EXPECT_EQ(names(), "Grupo Oficio Area ");
    EXPECT_FALSE(queue.get(3));
}

}  // namespace
}  // namespace rqau
