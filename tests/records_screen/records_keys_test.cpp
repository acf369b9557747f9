// The records list by keys: the arrows scroll it a line, Page Up and Page Down a page, and it
// stops at its ends. A row offers nothing to press, so Enter leaves the list as it is.
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "records_screen_fixture.h"

#include <nlohmann/json.hpp>

namespace {

class RecordsKeys : public RecordsScreen {
protected:
    void SetUp() override {
        RecordsScreen::SetUp();
        for (int i = 0; i < 60; ++i) {
            save(i, "P" + std::to_string(i), 10 * i, 3 + i % 5);
        }
        open();
    }
    void key(const char* k) { game.run(nlohmann::json{{"key", k}}.dump()); }
    std::string focus() {
        const nlohmann::json f = game.run(R"({"focus": true})").at("focus");
        return f.is_string() ? f.get<std::string>() : "";
    }
    /// 1 with the list's top in view, 0 with its bottom.
    float shown() { return component<engine::ScrollRect>("records").verticalNormalizedPosition(); }
};

TEST_F(RecordsKeys, TheArrowsScrollALineThePageKeysAPageAndTheEndsHold) {
    for (int i = 0; i < 40 && focus() != "records"; ++i) {
        key("tab");
    }
    ASSERT_EQ(focus(), "records");
    ASSERT_NEAR(shown(), 1.0f, 1e-4f) << "the list opens at its top";
    key("up");
    EXPECT_NEAR(shown(), 1.0f, 1e-4f) << "nothing above the top";
    EXPECT_EQ(focus(), "records") << "an arrow the list uses keeps the focus";
    key("down");
    const float line = 1.0f - shown();
    EXPECT_GT(line, 0.0f);
    key("pagedown");
    const float page = 1.0f - shown() - line;
    EXPECT_NEAR(page / line, 9.0f, 0.1f) << "a page is the view less a line";
    key("up");
    EXPECT_NEAR(1.0f - shown(), page, 1e-3f);
    for (int i = 0; i < 20; ++i) {
        key("pagedown");
    }
    EXPECT_NEAR(shown(), 0.0f, 1e-4f) << "paging stops at the bottom";
    const std::string rows = component<engine::Text>("name").text;
    key("enter");
    EXPECT_NEAR(shown(), 0.0f, 1e-4f);
    EXPECT_EQ(component<engine::Text>("name").text, rows);
    EXPECT_EQ(focus(), "records");
    key("pageup");
    EXPECT_NEAR(shown(), page, 1e-3f) << "a page back up from the bottom";
}

} // namespace
