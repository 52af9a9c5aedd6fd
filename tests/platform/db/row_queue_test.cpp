#include "platform/db/row_queue.h"

#include <gtest/gtest.h>

namespace rqau::db {
namespace {

TEST(RowQueueTest, GivesItsRowsInOrderAgainAndAgainAlsoFromItsFile) {
    RowQueue queue;
    int added = 0;
    const auto add = [&](int rows, const char* column) {
        for (int i = 0; i < rows; ++i) queue.add(Row().set("N", added++).set(column, Value()));
    };
    const auto expect_all = [&] {
        int next = 0;
        queue.each([&](Row& row) {
            ASSERT_EQ(row["N"], Value(next));
            ASSERT_TRUE(row[next++ < 15'000 ? "A" : "B"].is_null());
            row.set("N", -1);
        });
        EXPECT_EQ(next, added);
    };
    add(15'000, "A");
    expect_all();
    // A reading that is given up half way must not make new rows land in the middle.
    const auto give_up = [](Row& row) {
        if (row["N"] == Value(10'001)) throw std::runtime_error("");
    };
    EXPECT_THROW(queue.each(give_up), std::runtime_error);
    add(10, "B");
    expect_all();
}

}  // namespace
}  // namespace rqau::db
