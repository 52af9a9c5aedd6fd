/*
 * Drives lists and trees, checking which rows are read from their source, where the selection
 * lands and which buttons keys and menus can reach. Numbers stands in for a long table: it
 * computes its rows, counts the reads and can turn out shorter than it claimed. The other tests
 * bind a list or tree to a plain vector, which their handlers or the control change in place.
 */
#include "session.h"

namespace rqau::ui {
namespace {

using testing::ElementsAre;

struct Numbers : RowSource {
    int size() override { return count; }
    ListRow row(int index) override {
        ++reads;
        // Reading past the true end corrects count, as when a table proves shorter than its
        // estimate. The list has to ask size again to notice.
        if (index >= really) count = really;
        return Cells{descending ? count - 1 - index : index};
    }
    std::optional<int> locate(std::string_view typed) override { return Value(typed).integer(); }
    // The comma stores the direction and still returns true, whichever direction was asked for.
    bool sort(int, bool down) override { return descending = down, true; }

    int count = 100'000;
    int really = 100'000;
    int reads = 0;
    bool descending = false;
};

TEST(Lists, ReadOnlyTheRowsNearThoseShown) {
    Numbers numbers;
    std::string typed;
    std::vector<int> selections;
    Session user;
    user.open({"T", Entry{"?Find", typed, "@s9"}.locates("?List"),
               List{"?List", numbers, {{"N", "@n9"}}}.on_select(
                   [&] { selections.push_back((*user.window)["?List"].selected()); })});
    EXPECT_THAT(user.type("?Find", "54321").row("?List", 54'321), ElementsAre("54,321"));
    EXPECT_THAT(user.select("?List", 99'999).row("?List", 99'999), ElementsAre("99,999"));
    EXPECT_THAT(selections, ElementsAre(54'321, 99'999));
    // Two far jumps must cost a few pages of reads, not the rows in between.
    EXPECT_LE(numbers.reads, 5 * RowSource::kPage);

    // The second sort on the same column reverses it, so row 0 is 100,000 - 1 - 0 = 99,999.
    EXPECT_THAT(user.sort("?List", 0).sort("?List", 0).row("?List", 0), ElementsAre("99,999"));
}

TEST(Lists, FollowASourceThatTurnsOutShorter) {
    Numbers numbers;
    numbers.really = 500;
    Session user;
    user.open({"T", List{"?List", numbers, {{"N", "@n9"}}}}).select("?List", 90'000);
    EXPECT_EQ(user.row_count("?List"), 500);
    // Row 90,000 does not exist, so the selection falls back to the last of the 500 rows, counted
    // from 0.
    EXPECT_EQ(user.selected("?List"), 499);
    EXPECT_EQ(user.column("?List", 0).back(), "499");
}

TEST(Lists, KeysAndMenuReachOnlyUsableButtons) {
    std::vector<std::string> names{"a", "b"};
    int picked = 0;
    const auto cells = [](const std::string& name) { return Cells{name}; };
    Session user;
    const auto remove = [&] { names.erase(names.begin() + (*user.window)["?List"].selected()); };
    user.open({"T", List{"?List", names, cells, {{"N"}}}.on_accept([&] { ++picked; }),
               Button{"?Insert", "I", [&] { names.emplace_back(); }}.key(Key::insert).hidden(),
               Button{"?Delete", "D", remove}.key(Key::remove)},
              [&] {
                  (*user.window)["?List"].menu({"?Insert", "?Delete"});
              });
    EXPECT_THAT(user.menu("?List"), ElementsAre("?Delete"));
    // The insert key does nothing because its button is hidden. The remove key deletes "b", and
    // the selection moves to the row that is left.
    user.pick("?List", "b").key(Key::insert).key(Key::remove);
    EXPECT_THAT(names, ElementsAre("a"));
    EXPECT_EQ(user.selected("?List"), 0);

    user.key(Key::remove).press("?List");
    EXPECT_EQ(user.selected("?List"), -1);
    // Only the pick of "b" counted; pressing the emptied list accepts nothing.
    EXPECT_EQ(picked, 1);
}

TEST(Trees, KeepTheirBranchesInTheSignOfTheLevel) {
    struct Item {
        std::string text;
        int level;
    };
    // The size of the number is the depth; a minus marks a branch as closed.
    std::vector<Item> items{{"root", -1}, {"A", -2}, {"a", 3}, {"B", -2}, {"b", 3}};
    Session user;
    user.open({"T",
               Tree{"?Tree", items, &Item::level, [](const Item& i) { return Cells{i.text}; }, ""},
               Button{"?Last", "", [&] { (*user.window)["?Tree"].select(4); }}});
    EXPECT_THAT(user.column("?Tree", 0), ElementsAre("root"));
    // Selecting "b" opens the branches above it, root and B, while A stays closed.
    EXPECT_THAT(user.press("?Last").column("?Tree", 0), ElementsAre("root", "A", "B", "b"));
    user.expand("?Tree", 1).expand("?Tree", 3, false);
    // Opening and closing write the sign back into the items themselves, so the caller's data
    // keeps the state.
    EXPECT_EQ(items[1].level, 2);
    EXPECT_EQ(items[3].level, -2);
}

}  // namespace
}  // namespace rqau::ui
