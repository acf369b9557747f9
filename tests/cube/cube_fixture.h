// A 4 × 4 field of real dice (Prefabs/c0_0) on a test screen with the objects the cube view
// finds on the match screen (an extra asset folder of the game harness), a match controller
// holding the match state, and pointer helpers that press, drag and release the way the
// headless driver does.
#pragma once

#include "cube/die_parts.h"
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/material_library.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/screens.h"
#include "game_app.h"
#include "match/cmgr.h"

#include <gtest/gtest.h>
#include <string>

namespace cube_test {

/// The front letters of the field in its initial pose (face 2), row by row.
inline constexpr const char* kFronts[4] = {"LEXI", "DICE", "WORD", "GAME"};

/// The letter on face k of die (x, y): the front rows above on face 2, others spread over A–Z.
inline char letterAt(int x, int y, int face) {
    if (face == 2) {
        return kFronts[y][x];
    }
    return static_cast<char>('A' + (x + 4 * y + 7 * face) % 26);
}

class CubeScreen : public ::testing::Test {
protected:
    testing_support::GameApp game{{.extraAssetRoots = {LEXIDICE_CUBE_TEST_DATA}}};
    engine::App& app = game.app();
    lexidice::Mcr* mcr = nullptr;
    lexidice::Cmgr* cmgr = nullptr;

    void SetUp() override {
        ASSERT_EQ(app.screens().loadNow("Scenes/cube4"), std::nullopt);
        // The controller is a data holder here: its own start-up is not under test.
        cmgr = &app.world().find("Cmgr")->addComponent<lexidice::Cmgr>();
        cmgr->setEnabled(false);
        cmgr->gs.sz = 4;
        cmgr->gs.isBack = lexidice::MdArray<bool, 2>({4, 4}, false);
        cmgr->tfld = &app.world().find("Field")->transform();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                for (int k = 1; k <= 6; ++k) {
                    setLetter(x, y, k, letterAt(x, y, k));
                }
            }
        }
        testing_support::runFrames(app, 1);
        mcr = app.world().find("Main Camera")->getComponent<lexidice::Mcr>();
        ASSERT_NE(mcr, nullptr);
        ASSERT_EQ(mcr->cmgr, cmgr);
    }

    engine::GameObject& die(int x, int y) {
        engine::GameObject* d = app.world().find(lexidice::dieName({x, y}));
        EXPECT_NE(d, nullptr);
        return *d;
    }
    engine::Light& light(int x, int y) { return *lexidice::dieLight(die(x, y)); }

    void setLetter(int x, int y, int face, char letter) {
        auto* renderer =
            lexidice::dieFace(die(x, y), face)->gameObject().getComponent<engine::MeshRenderer>();
        renderer->setSharedMaterial(app.materials().get(std::string("Materials/mat_") + letter));
    }

    char front(int x, int y) { return mcr->frontLetter(die(x, y)); }

    glm::vec2 screenPoint(const glm::vec3& world) {
        const glm::vec3 p = mcr->cam->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec2 centreOf(int x, int y) { return screenPoint(die(x, y).transform().position()); }
    glm::vec2 aboveOf(int x, int y, float up) {
        return screenPoint(die(x, y).transform().position() + glm::vec3(0, up, 0));
    }

    void frames(int n) { testing_support::runFrames(app, n); }
    /// Rests the pointer at `p` with the button up for a frame, so that a press that follows
    /// carries no movement from elsewhere.
    void hover(const glm::vec2& p) {
        app.input().setPointer(p, false);
        frames(1);
    }
    /// Presses at `from`, moves evenly to `to` over `steps` frames, holds still for `hold`
    /// more frames, and releases there.
    void drag(const glm::vec2& from, const glm::vec2& to, int steps, int hold = 0) {
        hover(from);
        app.input().setPointer(from, true);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            app.input().setPointer(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
            frames(1);
        }
        frames(hold);
        app.input().setPointer(to, false);
        frames(1);
    }
    /// A tap as the driver makes it: press, release three frames later.
    void tap(int x, int y) {
        const glm::vec2 p = centreOf(x, y);
        hover(p);
        app.input().setPointer(p, true);
        frames(3);
        app.input().setPointer(p, false);
        frames(1);
    }
    /// Runs frames until the gesture has ended (a spin takes a while).
    void settle() {
        for (int i = 0; i < 300 && mcr->isRot; ++i) {
            frames(1);
        }
    }

    lexidice::FaceRoles rolesOf(int x, int y) {
        return lexidice::faceRolesOf(die(x, y).transform().rotation());
    }
};

/// Whether two rotations are the same turn (q and −q are).
inline bool sameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-4f) {
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < tolerance;
}

} // namespace cube_test
