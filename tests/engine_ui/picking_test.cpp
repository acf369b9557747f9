// What the pointer reaches: turned elements where the player sees them, the
// topmost element, inactive and click-through graphics.
#include "engine/ui/button.h"
#include "ui_fixture.h"

using namespace engine;

namespace ui_test {
namespace {

class Picking : public UiFixture {
protected:
    GameObject& button = panel("button", canvasObject, {200, 100});
    int clicks = 0;

    void SetUp() override {
        button.addComponent<Button>().onClick.addListener([this] { ++clicks; });
    }
};

TEST_F(Picking, EdgeOnOrTurnedAwayTakesNoClick) {
    for (float yaw : {90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(yaw);
        button.transform().setLocalEulerAngles({0, yaw, 0});
        tap(centre());
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(app.ui().hitTest(centre()), nullptr);
        EXPECT_NE(app.ui().click(button), "");
    }
    // Turned back in, it reacts again.
    button.transform().setLocalEulerAngles({0, 0, 0});
    tap(centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Picking, TurnedParentTurnsItsChildrenToo) {
    GameObject& holder = element("holder", canvasObject, {400, 400});
    button.transform().setParent(&holder.transform(), false);
    holder.transform().setLocalEulerAngles({0, 90, 0});
    tap(centre());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Picking, PartlyTurnedTakesClicksOnItsProjectedArea) {
    // 30° about y: the 200-wide button shows 200·cos 30° ≈ 173 px wide.
    button.transform().setLocalEulerAngles({0, 30, 0});
    tap(centre({80, 0}));
    EXPECT_EQ(clicks, 1);
    tap(centre({95, 0})); // inside the unturned button, outside what the player sees
    EXPECT_EQ(clicks, 1);
    tap(centre({-80, 45}));
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(button.getComponent<RectTransform>()->screenRect().size.x, 173.205f, 1e-2f);
}

TEST_F(Picking, TopmostElementWins) {
    GameObject& cover = panel("cover", canvasObject, {50, 50}); // later in tree order: on top
    EXPECT_EQ(app.ui().hitTest(centre()), &cover);
    tap(centre());
    EXPECT_EQ(clicks, 0) << "a graphic on top blocks the button under it";

    cover.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(app.ui().hitTest(centre()), &button);
    cover.getComponent<Image>()->raycastTarget = true;
    cover.setActive(false);
    EXPECT_EQ(app.ui().hitTest(centre()), &button);
    cover.setActive(true);

    // A canvas of higher sorting order is on top even when it comes first in the tree.
    GameObject& overlay = makeCanvas("Overlay", 5);
    overlay.transform().setSiblingIndex(0);
    GameObject& top = panel("top", overlay, {10, 10});
    app.ui().layout();
    EXPECT_EQ(app.ui().hitTest(centre()), &top);
    overlay.getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(app.ui().hitTest(centre()), &cover);
}

TEST_F(Picking, ClickNeedsPressAndReleaseOnTheSameControl) {
    panel("other", canvasObject, {100, 100}, {400, 0}).addComponent<Button>();
    press(centre());
    EXPECT_EQ(button.getComponent<Button>()->state(), SelectionState::Pressed);
    release(centre({400, 0}));
    EXPECT_EQ(clicks, 0);
    // A press on the label inside the button counts as a press on the button.
    GameObject& label = panel("label", button, {180, 80});
    app.input().setPointer(centre(), false);
    tap(centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(app.ui().isPointerOverUi());
    EXPECT_EQ(app.ui().hitTest(centre()), &label);
}

} // namespace
} // namespace ui_test
