// The match display: the figures beside the cube, the home view, zoom and the button panel.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/match_layout.h"

#include <cmath>
#include <fmt/format.h>
#include <string>

namespace lexidice {

namespace {

constexpr float kZoomMax = 1.35f;
constexpr float kZoomMin = 0.35f;
constexpr float kZoomStep = 0.01f;
constexpr float kLightGrow = 0.057f;
constexpr float kLightShrink = 0.041f;
constexpr std::size_t kDieLightChild = 7;
/// A found-list line, in font sizes: a little more than the font's own line.
constexpr float kFoundListLineHeight = 1.25f;

std::string trueFalse(bool v) {
    return v ? "True" : "False";
}

engine::Light* dieLight(engine::Transform* field, int row, int column) {
    if (field == nullptr) {
        return nullptr;
    }
    engine::Transform* die = field->find(fmt::format("c{}_{}", row, column));
    if (die == nullptr || die->childCount() <= kDieLightChild) {
        return nullptr;
    }
    return die->child(kDieLightChild).gameObject().getComponent<engine::Light>();
}

} // namespace

void Cmgr::getStat() {
    if (isMultiplayer) {
        // The standings of every player come with the networked match player.
        setText("score", "SCORE\n" + std::to_string(gs.score));
        return;
    }
    setText("score", "SCORE\n" + std::to_string(gs.score));
    setText("wcontent", "");
    int found = 0;
    for (const Path& p : gs.lst) {
        found += p.isSeen ? 1 : 0;
    }
    setText("wc", std::to_string(found) + " / " + std::to_string(gs.lst.size()));
    setText("ec", gs.errlim < 1 ? std::to_string(gs.errcnt)
                                : std::to_string(gs.errcnt) + " / " + std::to_string(gs.errlim));
    setText("hc", std::to_string(gs.hintcnt));
    showFoundList(found);
}

void Cmgr::showFoundList(int found) {
    std::string list;
    for (const Path& p : gs.lst) {
        if (!p.isSeen) {
            continue;
        }
        list += p.isExtra ? "<color=yellow>" + p.word.value_or("") + "</color>\n"
                          : p.word.value_or("") + "\n";
    }
    setText("wcontent", list);
    engine::GameObject* o = object("wcontent");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr) {
        return;
    }
    // The list grows downward by one line per found word inside its frame, which clips and
    // scrolls it; the newest words stay in sight.
    const engine::Text* shown = o->getComponent<engine::Text>();
    const float line =
        kFoundListLineHeight * static_cast<float>(shown != nullptr ? shown->fontSize : 22);
    rt->sizeDelta = {0.0f, line * static_cast<float>(found)};
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->applyLayout();
    if (engine::GameObject* frame = object("wframe")) {
        if (auto* scroll = frame->getComponent<engine::ScrollRect>()) {
            scroll->setNormalizedPosition({0.0f, 0.0f});
        }
    }
}

void Cmgr::viewCentrify() {
    if (!loaded) {
        return;
    }
    if (main_cam_tf != nullptr) {
        main_cam_tf->setPosition(gs.mcam_vec);
    }
    if (map_cam_tf != nullptr) {
        map_cam_tf->setPosition(gs.smcam_vec);
    }
    if (tfld != nullptr) {
        tfld->setLocalScale({1, 1, 1});
        tfld->setPosition(gs.fld_vec);
    }
}

void Cmgr::zoom(bool _in) {
    if (mcr->rotLocked()) {
        return;
    }
    app().log().info("+ zoom " + trueFalse(_in));
    if (!loaded || !isPlay || tfld == nullptr) {
        return;
    }
    if (!run.zoomLocked) {
        if (isModal) {
            return; // a dialog has the input
        }
        run.zoomLocked = true;
        isModal = true;
        mcr->setMove(true);
    }
    const float sx = tfld->localScale().x;
    float lightStep = 0;
    if (_in && sx < kZoomMax) {
        tfld->setLocalScale(tfld->localScale() + glm::vec3(kZoomStep));
        lightStep = kLightGrow;
    } else if (!_in && sx > kZoomMin) {
        tfld->setLocalScale(tfld->localScale() - glm::vec3(kZoomStep));
        lightStep = -kLightShrink;
    } else {
        return;
    }
    for (int i = 0; i < gs.sz; ++i) {
        for (int j = 0; j < gs.sz; ++j) {
            if (engine::Light* light = dieLight(tfld, i, j)) {
                light->range += lightStep;
            }
        }
    }
    if (engine::Light* first = dieLight(tfld, 0, 0)) {
        mcr->setLightRangeAdj(first->range);
    }
}

void Cmgr::zoomEnd() {
    app().log().info("Zoom end: isrot=" + trueFalse(mcr->rotLocked()) + " : ismove " +
                     trueFalse(mcr->moveLocked()));
    run.zoomHeld = 0;
    // A release that began no zoom (a press refused, or a dialog that took over) gives back
    // nothing: the flags belong to whoever set them.
    if (!run.zoomLocked) {
        return;
    }
    run.zoomLocked = false;
    mcr->setMove(false);
    isModal = false;
}

void Cmgr::endZoomForDialog() {
    run.zoomHeld = 0;
    if (run.zoomLocked) {
        run.zoomLocked = false;
        mcr->setMove(false);
        isModal = false;
    }
}

void Cmgr::buttonsShow() {
    engine::GameObject* panel = object("GPP");
    engine::Camera* cam =
        main_cam_tf != nullptr ? main_cam_tf->gameObject().getComponent<engine::Camera>() : nullptr;
    // A tall window puts the field's view elsewhere (match_layout.h); a wide one gets
    // (0, 0, 0.75, 0.88) of the band beside the banner, lifted to y 0.09 while the panel is
    // shown.
    if (cam != nullptr) {
        cam->rect = mainViewportNow(app(), false);
    }
    bool s = false;
    if (panel != nullptr && std::abs(panel->transform().localEulerAngles().z - 90.0f) < 0.5f) {
        if (cam != nullptr) {
            cam->rect = mainViewportNow(app(), true);
        }
        s = true;
    }
    startTask(MoveButtonPan(s));
}

engine::Task Cmgr::MoveButtonPan(bool s) {
    engine::GameObject* panel = object("GPP");
    engine::GameObject* mover = object("button_mover");
    if (panel == nullptr || mover == nullptr) {
        co_return;
    }
    const float turn = s ? -10.0f : 10.0f;
    const float until = s ? 90.0f : 89.0f;
    do {
        panel->transform().rotate({0, 0, 1}, turn);
        mover->transform().rotate({0, 0, 1}, turn);
        co_await engine::NextFrame{};
    } while (panel->transform().localEulerAngles().z < until);
    panel->transform().setLocalEulerAngles({0, 0, s ? 0.0f : 90.0f});
    mover->transform().setLocalEulerAngles({0, 0, s ? -90.0f : 0.0f});
}

} // namespace lexidice
