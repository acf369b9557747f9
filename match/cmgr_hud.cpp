// The match display: the figures beside the cube, the home view, zoom (its controls and the
// mouse wheel) and the button panel.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_framing.h"
#include "match/match_layout.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace lexidice {

namespace {

constexpr std::size_t kDieLightChild = 7;
/// A lit die's light range at scale 1: the die template's and the cube view's at start.
constexpr float kHomeLightRange = 4.0f;
/// Zoom steps per notch of the mouse wheel.
constexpr float kWheelSteps = 4.0f;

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

engine::Camera* cameraOn(engine::Transform* t) {
    return t != nullptr ? t->gameObject().getComponent<engine::Camera>() : nullptr;
}

/// Where the camera on `t` stands for the home view (field_framing.h).
glm::vec3 homeOf(engine::Transform* t, const glm::vec3& planned, const FieldBox& box) {
    const engine::Camera* cam = cameraOn(t);
    return cam != nullptr
               ? homeCameraPosition(planned, box, narrowerTanHalf(cam->fieldOfView, cam->aspect()))
               : planned;
}

} // namespace

engine::Light* Cmgr::dieLightAt(int row, int column) const {
    return dieLight(tfld, row, column);
}

void Cmgr::noteFoundOrder() {
    for (const Path& p : gs.lst) {
        if (p.isSeen && p.word &&
            std::find(run.foundOrder.begin(), run.foundOrder.end(), *p.word) ==
                run.foundOrder.end()) {
            run.foundOrder.push_back(*p.word);
        }
    }
}

void Cmgr::getStat() {
    noteFoundOrder();
    if (isMultiplayer) {
        getStatMultiplayer();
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
    showFoundList(true);
}

void Cmgr::fitFoundList(std::size_t count, bool toNewest) {
    const auto lines = static_cast<float>(count);
    engine::GameObject* o = object("wcontent");
    auto* rt = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    if (rt == nullptr) {
        return;
    }
    // The list grows downward by one line per found word inside its frame, which clips and
    // scrolls it; the newest words stay in sight.
    const float line = pitchListLines(o->getComponent<engine::Text>(), 22.0f);
    rt->sizeDelta = {0.0f, line * lines};
    if (!toNewest) {
        // A definition opened or closed: the list stays where the player scrolled it.
        rt->applyLayout();
        return;
    }
    rt->anchoredPosition = {0.0f, 0.0f};
    rt->applyLayout();
    if (engine::GameObject* frame = object("wframe")) {
        if (auto* scroll = frame->getComponent<engine::ScrollRect>()) {
            scroll->setNormalizedPosition({0.0f, 0.0f});
        }
    }
}

float Cmgr::pitchListLines(engine::Text* shown, float fallbackSize) {
    const float size = shown != nullptr ? static_cast<float>(shown->fontSize) : fallbackSize;
    const float pitch = kFoundListLineHeight * size;
    if (shown != nullptr) {
        shown->linePitch = pitch;
    }
    return pitch;
}

void Cmgr::viewCentrify() {
    if (!loaded) {
        return;
    }
    glm::vec3 firstDie = gs.fld_vec;
    if (tfld != nullptr) {
        tfld->setLocalScale({1, 1, 1});
        tfld->setPosition(gs.fld_vec);
        if (engine::Transform* die = tfld->find("c0_0")) {
            firstDie = die->position();
        }
        setZoomLights(0);
    }
    // The planned positions stand wherever the whole field is in sight from them; a field too
    // big for them is seen from in front of its centre instead.
    const FieldBox box = fieldBox(firstDie, gs.sz);
    if (main_cam_tf != nullptr) {
        main_cam_tf->setPosition(homeOf(main_cam_tf, gs.mcam_vec, box));
    }
    if (map_cam_tf != nullptr) {
        map_cam_tf->setPosition(homeOf(map_cam_tf, gs.smcam_vec, box));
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
    const int level = zoomLevelOf(tfld->localScale().x);
    const int next = level + (_in ? 1 : -1);
    if (next > kZoomInSteps || next < -kZoomOutSteps) {
        return;
    }
    // The field grows or shrinks about the point at the centre of the view, which stays put.
    const float ratio = zoomScaleOf(next) / tfld->localScale().x;
    glm::vec3 pivot = tfld->position();
    if (const engine::Camera* cam = cameraOn(main_cam_tf)) {
        const engine::Ray ray = cam->viewportPointToRay({0.5f, 0.5f});
        if (std::abs(ray.direction.z) > 1e-6f) {
            const float t = (tfld->position().z - ray.origin.z) / ray.direction.z;
            pivot = ray.origin + ray.direction * t;
        }
    }
    tfld->setPosition(pivot + (tfld->position() - pivot) * ratio);
    tfld->setLocalScale(glm::vec3(zoomScaleOf(next)));
    setZoomLights(next);
}

void Cmgr::setZoomLights(int level) {
    const float range = zoomLightRangeOf(level, kHomeLightRange);
    for (int i = 0; i < gs.sz; ++i) {
        for (int j = 0; j < gs.sz; ++j) {
            if (engine::Light* light = dieLight(tfld, i, j)) {
                light->range = range;
            }
        }
    }
    if (engine::Light* first = dieLight(tfld, 0, 0)) {
        mcr->setLightRangeAdj(first->range);
    }
}

void Cmgr::update() {
    if (isMultiplayer && !run.ended && !run.leaving) {
        if (MatchNetwork* net = network(); net != nullptr && net->connectionLost()) {
            startTask(leaveTerminated());
        }
    }
    const float wheel = app().input().wheel();
    const engine::Camera* cam = cameraOn(main_cam_tf);
    if (wheel == 0.0f || cam == nullptr || !cam->pixelInside(app().input().pointer())) {
        return;
    }
    zoomSteps(wheel > 0.0f,
              std::max(1, static_cast<int>(std::lround(std::abs(wheel) * kWheelSteps))));
}

void Cmgr::zoomSteps(bool in, int steps) {
    // As a short press of a zoom control; one held meanwhile keeps its locks.
    const bool held = run.zoomLocked;
    for (int i = 0; i < steps; ++i) {
        zoom(in);
    }
    if (!held && run.zoomLocked) {
        run.zoomLocked = false;
        mcr->setMove(false);
        isModal = false;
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
