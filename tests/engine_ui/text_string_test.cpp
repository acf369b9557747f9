// A text's stamp: a drawer keeps a text's layout while its stamp stays, so every way of changing
// the characters must take a new one, and no two different contents may share one.
#include "engine/ui/text_string.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

using engine::TextString;

TEST(TextString, EveryWayOfSettingTakesANewStampAndACopyKeepsItsSources) {
    TextString t;
    EXPECT_EQ(t.stamp(), 0u);
    std::set<std::uint64_t> seen{t.stamp()};
    const auto changed = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(seen.insert(t.stamp()).second) << "a stamp taken before";
    };
    t = std::string("ROW 1");
    changed("a string");
    t = "ROW 2";
    changed("characters");
    t = std::string_view("ROW 3");
    changed("a view");
    t += "\nROW 4";
    changed("appended");
    EXPECT_EQ(t, "ROW 3\nROW 4");
    t = "ROW 3\nROW 4";
    changed("the same characters again");
    t.clear();
    changed("cleared");
    EXPECT_TRUE(t.empty());

    t = "ITEM";
    const TextString copy = t;
    EXPECT_EQ(copy.stamp(), t.stamp());
    EXPECT_EQ(copy.str(), "ITEM");
}

TEST(TextString, ATextMadeWhereAnotherWasNeverRepeatsItsStamp) {
    // The drawer keys its layouts by the text's address: a screen's new text often lands where a
    // freed one lay, and it must not pass for it.
    std::optional<TextString> slot;
    std::set<std::uint64_t> stamps;
    for (const char* content : {"ALICE", "BOB", "ALICE"}) {
        slot.emplace(content);
        EXPECT_TRUE(stamps.insert(slot->stamp()).second) << content;
        slot.reset();
    }
}

} // namespace
