// Turning a die under the finger: press detection with its hit bands, what the shared die
// gesture does on a letter die (a tap traces it, a settled turn clears the trace and lights
// the found words), the pressed die's pulse, and the scrolling of the field from the small
// map's edges.
#include "cube/die_gesture.h"
#include "cube/die_parts.h"
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/scene/audio_backend.h"
#include "engine/scene/camera.h"
#include "engine/scene/physics.h"
#include "engine/services.h"
#include "engine/ui/ui_system.h"
#include "match/cmgr.h"
#include "persistent/settings.h"

#include <utility>

namespace lexidice {

namespace {

/// Collision layers 0 and 2: the dice, and objects kept out of the default ray casts.
constexpr std::uint32_t kPickLayers = 5;
/// Degrees of turn per unit of the pointer-delta axes: a letter die turns a little slower
/// under the finger than the menu die.
constexpr float kDragDegrees = 6.0f;

} // namespace

bool Mcr::detectPress() {
    if (cam == nullptr || cmgr == nullptr) {
        return false;
    }
    const engine::Input& in = app().input();
    const glm::vec2 p = in.pointer();
    if (isRot || isMove || cmgr->isModal || !in.held() || !cam->pixelInside(p)) {
        return false;
    }
    // A press on the small map scrolls the field; it never turns a die seen behind the map.
    if (mcam != nullptr && mcam->isActiveAndEnabled() && mcam->pixelInside(p)) {
        return false;
    }
    // A press on a control of the display (zoom, confirm, pause) is the control's.
    if (app().ui().isPointerOverControl()) {
        return false;
    }
    const auto hit =
        app().physics().raycast(cam->screenPointToRay(p), engine::Physics::kInfinity, kPickLayers);
    if (!hit || hit->object->name() == "frame") {
        return false;
    }
    engine::GameObject& d = *hit->object;
    const std::optional<Cell> cell = parseDieName(d.name());
    // Only a die can be turned; any other collider under the finger is ignored.
    if (!cell || !hasDieParts(d)) {
        return false;
    }
    isRot = true;
    // The keys go on from the die last pressed.
    focus = *cell;
    placeFocusRing();
    y = hit->point.y;
    tcur = d.weak();
    chFace(d);
    isHor = !isVerticalBand(d.transform().position().y, y);
    applyBackLetterRule(d, *cell, !isHor);
    startTask(Rotate(d.weak()));
    return true;
}

engine::Task Mcr::Rotate(engine::WeakObject weak) {
    const std::uint64_t gesture = ++gesture_;
    startTask(zoomInOut(weak, gesture));
    DieGesture g;
    g.die = weak;
    g.roles = roles;
    g.horizontal = isHor;
    g.dragDegrees = kDragDegrees;
    g.active = &isRot;
    g.pressTime = &begtime;
    g.pressPoint = &startcoord;
    g.lastDir = &dir;
    // A zoom or a modal panel took over; its end releases the cube.
    g.interrupted = [this] { return isMove; };
    g.onTap = [this](engine::GameObject& d) {
        playClick();
        tapDie(d);
    };
    g.onSnapped = [this](engine::GameObject&) {
        wDeselect();
        LightItUp();
    };
    co_await runDieGesture(std::move(g));
}

engine::Task Mcr::zoomInOut(engine::WeakObject weak, std::uint64_t gesture) {
    bool shrinking = true;
    while (isRot && gesture == gesture_) {
        auto d = weak.lock();
        if (!d || d->destroyed()) {
            co_return;
        }
        glm::vec3 s = d->transform().localScale();
        if (shrinking) {
            s -= glm::vec3(0.02f);
            shrinking = s.x >= 0.7f;
        } else {
            s += glm::vec3(0.008f);
            shrinking = s.x > 1.01f;
        }
        d->transform().setLocalScale(s);
        co_await engine::NextFrame{};
    }
    if (auto d = weak.lock()) {
        d->transform().setLocalScale(glm::vec3(1.0f));
    }
}

void Mcr::playClick() {
    static const std::string kClick = "05_click";
    if (playEffect) {
        playEffect(kClick);
        return;
    }
    // The click is an effect: it plays on the settings' effects source, at the player's level.
    engine::GameObject* settings = app().world().findIncludingInactive("settings");
    if (Settings* st = settings != nullptr ? settings->getComponent<Settings>() : nullptr;
        st != nullptr && st->as_fx != nullptr) {
        st->setAudioFromRes(false, kClick, false);
        return;
    }
    if (clickSource_ == 0) {
        clickSource_ = app().services().newAudioSourceId();
    }
    app().services().audio().playOneShot(clickSource_, "Audio/" + kClick,
                                         app().prefs().getFloat(kFxLevelKey, kFxLevelDefault));
}

void Mcr::updateMapZones() {
    if (mcam == nullptr) {
        return;
    }
    const glm::vec4 r = mcam->pixelRect();
    const float w3 = r.z / 3.0f;
    const float h3 = r.w / 3.0f;
    rl = {r.x, r.y, w3, r.w};
    rr = {r.x + r.z - w3, r.y, w3, r.w};
    ru = {r.x, r.y + r.w - h3, r.z, h3};
    rd = {r.x, r.y, r.z, h3};
}

void Mcr::scrollSmallMap() {
    if (isMove) {
        scroll_time = 0.0f;
        return;
    }
    const engine::Input& in = app().input();
    const glm::vec2 p = in.pointer();
    if (mcam == nullptr || !mcam->pixelInside(p) || !in.held() || isRot) {
        scroll_time = 0.0f;
        return;
    }
    // The map's place on the screen follows the window's size.
    updateMapZones();
    scroll_time += static_cast<float>(app().clock().fixedDeltaTime());
    const float full = scroll_speed * scroll_time;
    const float half = scroll_speed * 0.5f * scroll_time;
    const bool up = ru.contains(p), down = rd.contains(p), left = rl.contains(p),
               right = rr.contains(p);
    glm::vec2 move{0.0f};
    if (up && left) {
        move = {half, -half};
    } else if (down && left) {
        move = {half, half};
    } else if (up && right) {
        move = {-half, -half};
    } else if (down && right) {
        move = {-half, half};
    } else if (down) {
        move = {0.0f, full};
    } else if (up) {
        move = {0.0f, -full};
    } else if (left) {
        move = {full, 0.0f};
    } else if (right) {
        move = {-full, 0.0f};
    }
    if (cmgr != nullptr && cmgr->tfld != nullptr && move != glm::vec2(0.0f)) {
        cmgr->tfld->translate({move, 0.0f}, engine::Space::Self);
    }
}

} // namespace lexidice
