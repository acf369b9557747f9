// Controls as the player and the headless driver use them.
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

#include <algorithm>
#include <vector>

using namespace engine;
using nlohmann::json;

namespace ui_test {
namespace {

// Counts characters rather than bytes by skipping UTF-8 continuation bytes, whose top two bits are
// 10. "ÄÖÜ" takes six bytes and counts as 3.
size_t plainCharacters(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

/// Collects the values an event fires with.
struct Recorder {
    std::vector<json> calls;
    // The listener keeps a pointer to this Recorder, so it must stay alive and at the same address
    // for as long as the event may fire.
    void listen(Event& e) {
        e.addListener([this](const json& v) { calls.push_back(v); });
    }
};

TEST_F(UiFixture, ButtonThatIsNotInteractableIgnoresClicks) {
    GameObject& o = panel("replay_btn", canvasObject, {200, 100});
    auto& b = o.addComponent<Button>();
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    b.setInteractable(false);
    // The tint follows setInteractable directly; no frame has run since.
    EXPECT_EQ(o.getComponent<Image>()->tint, b.colors.disabled);

    tap(centre());
    // The driver's calls return an empty string on success and otherwise the reason for the
    // refusal, so a script can tell a blocked control from a working one.
    EXPECT_EQ(app.ui().click(o), "'replay_btn' is not interactable");
    EXPECT_EQ(clicks, 0);

    b.setInteractable(true);
    tap(centre());
    EXPECT_EQ(app.ui().click(o), "");
    // One click from the pointer and one from the driver; both end in the same onClick.
    EXPECT_EQ(clicks, 2);
    // A disabled component takes no clicks either.
    b.setEnabled(false);
    tap(centre());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, ReplacedClickListenersRunInsteadOfTheOldOnes) {
    GameObject& o = panel("save_ok_btn", canvasObject, {200, 100});
    auto& b = o.addComponent<Button>();
    std::vector<std::string> ran;
    b.onClick.addListener([&] { ran.push_back("old"); });
    b.onClick.removeAllListeners();
    b.onClick.addListener([&] { ran.push_back("new"); });
    tap(centre());
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
}

TEST_F(UiFixture, SliderClampsRoundsAndFiresOncePerChange) {
    GameObject& o = panel("fsize", canvasObject, {200, 20});
    auto& s = o.addComponent<Slider>();
    s.setMaxValue(10);
    s.setMinValue(3);
    s.setWholeNumbers(true);
    Recorder r;
    r.listen(s.onValueChanged);

    struct Step {
        float set, expect;
        bool fires;
    };
    // Range 3 to 10 in whole numbers, each step starting from the value the last one left. 4.2
    // rounds to the 4 already there and stays silent; 12 is clamped to 10, after which 11 is no
    // change. 6.5 must give 7, so halves go up and not to the even neighbour.
    for (const Step& k : {Step{4.4f, 4, true}, Step{4.2f, 4, false}, Step{12, 10, true},
                          Step{11, 10, false}, Step{-5, 3, true}, Step{6.5f, 7, true}}) {
        const size_t before = r.calls.size();
        s.setValue(k.set);
        EXPECT_EQ(s.value(), k.expect) << k.set;
        EXPECT_EQ(r.calls.size() - before, k.fires ? 1u : 0u) << k.set;
    }
    EXPECT_EQ(r.calls.back(), json::array({7.0}));

    // Dragging: the press jumps to the pointer, holding still fires nothing more.
    r.calls.clear();
    press(centre({-100 + 0.5f * 200, 0})); // halfway: 3 + 0.5·7 = 6.5 → 7, no change
    EXPECT_TRUE(r.calls.empty());
    // The slider is 200 wide, so 100 right of its centre is the far end, value 10. A repeated
    // press without a release stands for a held or moving pointer.
    press(centre({100, 0}));
    press(centre({100, 0}));
    press(centre({150, 0})); // past the end: still 10
    release(centre({150, 0}));
    EXPECT_EQ(r.calls, (std::vector<json>{json::array({10.0})}));
    // 3.2 rounds to 3, a change from 10, so this adds the second call to the recorder. The silent
    // setter below must leave the count at 2.
    EXPECT_EQ(app.ui().setSlider(o, 3.2), "");
    EXPECT_EQ(s.value(), 3);
    s.setValueWithoutNotify(5);
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST_F(UiFixture, InputFieldOfDigitsTakesOnlyAnInteger) {
    GameObject& o = panel("InputPort", canvasObject, {300, 60});
    GameObject& shown = element("Text", o, {300, 60});
    shown.addComponent<Text>();
    GameObject& hint = element("Placeholder", o, {300, 60});
    hint.addComponent<Text>().text = "Port";
    // The paths name child objects of the field: one shows the typed text, the other the hint that
    // is visible while the text is empty.
    auto& f = o.addComponent<InputField>();
    f.contentType = InputContentType::IntegerNumber;
    f.characterLimit = 5;
    f.textComponentPath = "Text";
    f.placeholderPath = "Placeholder";
    f.setText("");
    Recorder ended;
    ended.listen(f.onEndEdit);

    press(centre());
    release(centre());
    ASSERT_EQ(app.ui().focused(), &f);
    app.input().addText("7a7-0.1");
    testing_support::runFrames(app, 1);
    // The letter and the dot are dropped, and so is the minus, because it does not stand at the
    // front: 7, 7, 0 and 1 remain.
    EXPECT_EQ(f.text(), "7701");
    EXPECT_EQ(shown.getComponent<Text>()->text, "7701");
    EXPECT_FALSE(hint.getComponent<Text>()->enabled());

    // With the caret at the front a minus is allowed. It also counts towards the limit, which
    // makes "-7701" exactly five characters long.
    f.setCaretPosition(0);
    app.input().addText("-");
    testing_support::runFrames(app, 1);
    EXPECT_EQ(f.text(), "-7701");
    app.input().addText("9"); // the limit is 5 characters
    testing_support::runFrames(app, 1);
    EXPECT_EQ(f.text(), "-7701");

    // Both keys arrive in the same frame and must be handled in order. End first moves the caret
    // behind the last digit, so that Backspace removes the 1 and not the minus.
    app.input().pressKey(Key::End);
    app.input().pressKey(Key::Backspace);
    testing_support::runFrames(app, 1);
    EXPECT_EQ(f.text(), "-770");
    app.input().pressKey(Key::Enter);
    testing_support::runFrames(app, 1);
    EXPECT_EQ(app.ui().focused(), nullptr);
    // Typing alone never fired onEndEdit; Enter fires it once, with the final text, and gives up
    // the focus.
    EXPECT_EQ(ended.calls, (std::vector<json>{json::array({"-770"})}));

    // The driver's typing passes the same filter and ends the edit.
    EXPECT_EQ(app.ui().typeInto(o, "12ab-3"), "");
    EXPECT_EQ(f.text(), "123");
    EXPECT_EQ(ended.calls.back(), json::array({"123"}));
    f.setText("");
    EXPECT_TRUE(hint.getComponent<Text>()->enabled());
}

TEST(InputFieldContent, TypingPassesTheContentTypeAndLimit) {
    struct Case {
        InputContentType type;
        int limit;
        const char* typed;
        const char* expect;
    };
    for (const Case& k : {
             // A limit of 0 means no limit, and a limit of 3 counts characters, not bytes.
             // Standard drops line breaks and tabs. Name drops leading spaces, digits and a
             // leading apostrophe, merges double spaces, and writes a capital at the start of each
             // word and small letters after it.
             Case{InputContentType::Standard, 0, "Anna\n\tB", "AnnaB"},
             Case{InputContentType::Standard, 3, "ÄÖÜß", "ÄÖÜ"},
             Case{InputContentType::IntegerNumber, 0, "--4-2x", "-42"},
             Case{InputContentType::Name, 0, " anna  o'NEIL", "Anna O'neil"},
             Case{InputContentType::Name, 0, "'x1", "X"},
         }) {
        SCOPED_TRACE(k.typed);
        // The field works without a GameObject here, so this covers the filter alone, with no
        // canvas, focus handling or frames.
        InputField f;
        f.contentType = k.type;
        f.characterLimit = k.limit;
        f.activate();
        f.typeText(k.typed);
        EXPECT_EQ(f.text(), k.expect);
        // The caret position is counted in characters as well: after "ÄÖÜ" it is 3, although the
        // text is six bytes long.
        EXPECT_EQ(f.caretPosition(), static_cast<int>(plainCharacters(k.expect)));
    }
}

TEST_F(UiFixture, PressElsewhereEndsTheEdit) {
    GameObject& o = panel("player", canvasObject, {300, 60});
    auto& f = o.addComponent<InputField>();
    Recorder ended;
    ended.listen(f.onEndEdit);
    tap(centre());
    app.input().addText("anna");
    testing_support::runFrames(app, 1);
    // The field reaches 150 to each side and 30 up and down, so this point lies well outside it.
    // The edit ends with its text kept, as if Enter had been pressed.
    tap(centre({500, 300}));
    EXPECT_EQ(ended.calls, (std::vector<json>{json::array({"anna"})}));
    EXPECT_FALSE(f.isFocused());
}

TEST_F(UiFixture, RemovedPointerClickTriggerStopsReacting) {
    GameObject& o = panel("hint_btn", canvasObject, {200, 100});
    auto& t = o.addComponent<EventTrigger>();
    std::vector<std::string> got;
    // Resized before the entries are filled, so the list does not grow, and move its entries, once
    // listeners are attached.
    t.triggers.resize(2);
    t.triggers[0].eventID = EventTriggerType::PointerDown;
    t.triggers[0].callback.addListener([&] { got.push_back("down"); });
    t.triggers[1].eventID = EventTriggerType::PointerClick;
    t.triggers[1].callback.addListener([&] { got.push_back("click"); });

    tap(centre());
    // One tap is a press and a release, so it reaches both entries, the press first.
    EXPECT_EQ(got, (std::vector<std::string>{"down", "click"}));

    t.removeEntries(EventTriggerType::PointerClick);
    got.clear();
    tap(centre());
    EXPECT_EQ(got, std::vector<std::string>{"down"});
    // A PointerDown entry alone does not make an object clickable for the driver, even though a
    // tap still triggers it.
    EXPECT_EQ(app.ui().click(o), "'hint_btn' does not react to clicks");

    // Removing the whole component works the same.
    o.destroyComponent(t);
    got.clear();
    tap(centre());
    EXPECT_TRUE(got.empty());
    EXPECT_NE(app.ui().click(o), "");
}

TEST_F(UiFixture, ToggleAndDropdownReportTheirNewValue) {
    GameObject& tog = panel("withtlim", canvasObject, {40, 40}, {-300, 0});
    auto& t = tog.addComponent<Toggle>();
    Recorder toggled;
    toggled.listen(t.onValueChanged);
    tap(centre({-300, 0}));
    // The toggle starts switched on, so the first tap reports false and the driver's click turns
    // it on again.
    EXPECT_EQ(toggled.calls, (std::vector<json>{json::array({false})}));
    EXPECT_EQ(app.ui().click(tog), "");
    EXPECT_TRUE(t.isOn());

    GameObject& dd = panel("QBUSERS", canvasObject, {200, 40}, {0, 200});
    auto& d = dd.addComponent<Dropdown>();
    d.addOptions({"ALL USERS", "ANNA", "BOB"});
    Recorder chosen;
    chosen.listen(d.onValueChanged);
    tap(centre({0, 200}));
    ASSERT_TRUE(d.isOpen());
    // The rows are as tall as the dropdown, 40 each. Option 0 is centred at y = 160 and option 1
    // at y = 120.
    tap(centre({0, 200 - 2 * 40})); // the second row below the dropdown: option 1
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 1);

    // An open list swallows a press elsewhere: the toggle under it does not flip.
    tap(centre({0, 200}));
    tap(centre({-300, 0}));
    EXPECT_FALSE(d.isOpen());
    EXPECT_TRUE(t.isOn());

    EXPECT_EQ(app.ui().setDropdown(dd, 2), "");
    EXPECT_EQ(app.ui().setDropdown(dd, 3), "'QBUSERS' has no option 3 (it has 3)");
    // Opening the list, closing it without a choice and the refused index 3 add no calls. Valid
    // indices run from 0 to 2.
    EXPECT_EQ(chosen.calls, (std::vector<json>{json::array({1}), json::array({2})}));
}

TEST_F(UiFixture, ADropdownNearTheWindowsFootOpensItsListAboveItFirstOptionNearest) {
    GameObject& dd = panel("QBWORDS", canvasObject, {200, 40}, {0, -300});
    auto& d = dd.addComponent<Dropdown>();
    d.addOptions({"ALL WORD SETS", "Familiar", "Standard"});
    // 40 pixels below it, three rows of 40 to show.
    EXPECT_TRUE(d.opensUpward());
    tap(centre({0, -300}));
    ASSERT_TRUE(d.isOpen());
    // The rows run upward from the dropdown: option 0 is centred at y = -260 and option 1 at y =
    // -220. The order is mirrored, so the first option stays next to the control.
    tap(centre({0, -300 + 2 * 40})); // the second row above: option 1
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 1);

    // With room below it opens downward.
    dd.getComponent<RectTransform>()->anchoredPosition = {0, 100};
    // The position was written straight to a field, so the layout has to run before the new place
    // can count. From y = 100 there is ample room below for the 120 pixels of the list.
    app.ui().layout();
    EXPECT_FALSE(d.opensUpward());
}

TEST_F(UiFixture, DraggingAScrollViewMovesItsContentInsteadOfClicking) {
    GameObject& view = panel("lg_panel", canvasObject, {400, 200});
    GameObject& content = element("Content", view, {1200, 200});
    auto& c = *content.getComponent<RectTransform>();
    // Anchored and pivoted at the left edge, the content starts flush with the left side of the
    // view, so an anchored x of 0 means not scrolled and negative values scroll to the right.
    c.anchorMin = c.anchorMax = c.pivot = {0, 0.5f};
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.contentPath = "Content";
    scroll.vertical = false;
    // Content spans view x −200 … 1000: "im_0" shows, "im_1" lies just right of the view.
    GameObject& entry = panel("im_0", content, {100, 100}, {-450, 0});
    panel("im_1", content, {100, 100}, {-150, 0});
    EXPECT_EQ(app.ui().hitTest(centre({250, 0})), nullptr) << "outside the view";
    int clicks = 0;
    entry.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    app.ui().layout();
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);

    // Taken once before the drag, because the entry moves along with the content and its centre
    // would shift between the presses.
    const glm::vec2 start = entry.getComponent<RectTransform>()->screenCenter();
    press(start);
    press(start + glm::vec2(-40, 0));
    press(start + glm::vec2(-100, 0));
    release(start + glm::vec2(-100, 0));
    // The pointer went down on the button, but the drag takes the gesture over, so the release
    // does not count as a click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(c.anchoredPosition.x, -100, 1e-3f);
    // The content is 1200 wide and the view 400, which leaves 800 to scroll; 100 of them give
    // 0.125.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 100.0f / 800.0f, 1e-4f);

    // The content never leaves the view uncovered.
    scroll.setNormalizedPosition({2, 0});
    // 2 is cut to 1, the far end, where the content has moved by the full 800.
    EXPECT_NEAR(c.anchoredPosition.x, -800, 1e-3f);
}

TEST_F(UiFixture, BackKeyClicksTheScreensBackControlUnlessAFieldHasTheFocus) {
    GameObject& back = panel("back_btn", canvasObject, {200, 100}, {-400, 0});
    int clicks = 0;
    back.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    // BackKey finds its control by name and can sit on an object outside the canvas.
    app.world().create("keys").addComponent<BackKey>().control = "back_btn";
    testing_support::runFrames(app, 1);
    app.input().pressKey(Key::Escape);
    testing_support::runFrames(app, 1);
    EXPECT_EQ(clicks, 1);
    // While typing, Escape belongs to the field.
    GameObject& name = panel("name_fld", canvasObject, {300, 60});
    GameObject& shown = element("Text", name, {300, 60});
    shown.addComponent<Text>();
    auto& field = name.addComponent<InputField>();
    field.textComponentPath = "Text";
    app.ui().setFocus(&field);
    app.input().pressKey(Key::Escape);
    testing_support::runFrames(app, 1);
    // Still the one click from before: the focused field kept Escape from reaching the back
    // control.
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace ui_test
