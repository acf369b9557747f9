// A headless App with a screen canvas, helpers to build UI elements in code and
// to drive the pointer a frame at a time.
#pragma once

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <string>

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    engine::App app{testing_support::testOptions(dir.path())};
    engine::GameObject& canvasObject = makeCanvas("Canvas", 0);

    engine::GameObject& makeCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject& o = app.world().create(name);
        o.addComponent<engine::RectTransform>();
        o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    /// A fixed-size element centred on its parent's centre, offset by `at`.
    engine::GameObject& element(const std::string& name, engine::GameObject& parent, glm::vec2 size,
                                glm::vec2 at = {0, 0}) {
        engine::GameObject& o = app.world().create(name, &parent.transform());
        auto& r = o.addComponent<engine::RectTransform>();
        r.sizeDelta = size;
        r.anchoredPosition = at;
        return o;
    }

    /// An element with an Image, so that it takes the pointer.
    engine::GameObject& panel(const std::string& name, engine::GameObject& parent, glm::vec2 size,
                              glm::vec2 at = {0, 0}) {
        engine::GameObject& o = element(name, parent, size, at);
        o.addComponent<engine::Image>();
        return o;
    }

    /// The screen pixel at the canvas centre plus `offset`, 1280×720 window.
    static glm::vec2 centre(glm::vec2 offset = {0, 0}) { return glm::vec2(640, 360) + offset; }

    void press(glm::vec2 at) {
        app.input().setPointer(at, true);
        testing_support::runFrames(app, 1);
    }
    void release(glm::vec2 at) {
        app.input().setPointer(at, false);
        testing_support::runFrames(app, 1);
    }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
};

} // namespace ui_test
