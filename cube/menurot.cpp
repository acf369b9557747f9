// The menu die's start-up (settings object, quality, music, banner), its press detection
// and the screen's idle animations.
#include "cube/menurot.h"

#include "cube/die_parts.h"
#include "cube/die_rules.h"
#include "cube/die_turns.h"
#include "cube/face_roles.h"
#include "cube/menu_faces.h"
#include "engine/app.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/physics.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/text.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "persistent/settings_object.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lexidice {

namespace {

/// Turn of the curves per fixed step: a tenth of a radian.
constexpr float kCurveDegrees = 0.1f * 180.0f / 3.14159265358979f;

/// A triangle wave between 0 and `length`, period 2 × `length`.
float pingPong(double t, float length) {
    // The remainder m runs from 0 up to the period, and its distance from `length` folds the
    // second half back down. With length 2, t = 1 gives 1, t = 2 gives the peak 2, and t = 3 gives
    // 1 again.
    const double period = 2.0 * length;
    const double m = std::fmod(t, period);
    return static_cast<float>(length - std::abs(m - length));
}

} // namespace

Menurot::Menurot() {
    expose("show_privacy", &Menurot::show_privacy);
}

void Menurot::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    // The component takes no settings: a key starting with "//" passes as a note, and any other
    // key stops the load with an error that names it.
    for (const auto& [key, value] : fields.items()) {
        if (!key.starts_with("//")) {
            throw std::runtime_error("unknown field '" + key + "'");
        }
    }
}

void Menurot::start() {
    engine::App& application = app();
    application.services().setScreenSleep(true);
    if (engine::GameObject* privacy = application.world().find("gdpr_btn")) {
        user_privacy = privacy->weak();
    }
    application.services().setQualityLevel(qualityChoice(application));
    startSettings();
    isRot = false;
    isBack = false;
    findScene();
}

void Menurot::startSettings() {
    engine::App& application = app();
    engine::GameObject* holder = application.world().findIncludingInactive("settings");
    // A settings object that already exists is reused, so only the music and the banner are set
    // here; otherwise one is made.
    if (holder != nullptr) {
        if (auto* st = holder->getComponent<Settings>()) {
            st->setAudioFromRes(true, "menuc", true);
        }
        setBannerShown(application, false);
    } else {
        holder = &ensureSettingsObject(application);
    }
    // Answers meant for the screen before this one must not be taken for this screen's.
    if (auto* bridge = holder->getComponent<AndroidCaller>()) {
        bridge->waiticks().clear();
    }
}

void Menurot::findScene() {
    engine::World& world = app().world();
    engine::Log& log = app().log();
    if (engine::GameObject* camera = world.find("Main Camera")) {
        cam = camera->getComponent<engine::Camera>();
    }
    // Without a camera the screen still starts, but detectPress then refuses every press.
    if (cam == nullptr) {
        log.error("Menurot: no \"Main Camera\"");
    }
    // Emptied first, so that a repeated call does not list a light twice.
    titleLights.clear();
    for (engine::GameObject* o : world.all()) {
        if (o->name().starts_with("rolling_dice_")) {
            if (auto* light = o->getComponentInChildren<engine::Light>()) {
                titleLights.push_back(light);
            }
        }
    }
    for (size_t i = 0; i < CV.size(); ++i) {
        engine::GameObject* curve = world.find("curve" + std::to_string(i + 1));
        // Objects are numbered from 1 and the array from 0, so CV[0] holds "curve1". A missing
        // curve stays null and animateIdle passes over it.
        CV[i] = curve != nullptr ? &curve->transform() : nullptr;
    }
    engine::GameObject* particles = world.find("Particle System");
    PRT = particles != nullptr ? &particles->transform() : nullptr;
    engine::GameObject* cube = world.find("menucube");
    // Falls back to this component's own transform, so MC is never null when the halo is looked up
    // through it below.
    MC = cube != nullptr ? &cube->transform() : &transform();
    halo_menu = MC->gameObject().getComponentInChildren<engine::Light>();
}

void Menurot::fixedUpdate() {
    // Presses come first, so a turn that begins in this step already holds the halo still in
    // animateIdle.
    detectPress();
    animateIdle();
}

bool Menurot::detectPress() {
    const engine::Input& in = app().input();
    // The test is for a held pointer, not a new press, so isRot is what keeps one long press from
    // starting another turn on each step.
    if (cam == nullptr || isRot || !in.held()) {
        return false;
    }
    const auto hit =
        app().physics().raycast(cam->screenPointToRay(in.pointer()), engine::Physics::kInfinity,
                                engine::Physics::kDefaultRaycastLayers);
    if (!hit) {
        return false;
    }
    engine::GameObject& d = *hit->object;
    isRot = true;
    startTask(mcRot(++gesture_));
    y = hit->point.y;
    x = hit->point.x;
    tcur = d.weak();
    isHor = !isVerticalBand(d.transform().position().y, y);
    // The roles must be read before the next line, which needs the back face as the die stands
    // now. The flag goes in with its old value and comes back updated for this turn's direction.
    chFace(d);
    isBack = applyBackLetterTurn(d, roles.bface, isBack, !isHor);
    // Started last, once the press point, the direction, the roles and the back letter are all set
    // for this turn.
    startTask(Rotate(d.weak()));
    return true;
}

void Menurot::animateIdle() {
    for (size_t i = 0; i < CV.size(); ++i) {
        if (CV[i] != nullptr) {
            // The first and last curves turn one way and those between them the other, by about
            // 5.7 degrees a step.
            const bool outer = i == 0 || i == CV.size() - 1;
            CV[i]->rotate({0, 0, 1}, outer ? kCurveDegrees : -kCurveDegrees);
        }
    }
    const double t = app().clock().time();
    for (engine::Light* light : titleLights) {
        light->intensity = pingPong(t, 2.0f);
    }
    if (!isRot && halo_menu != nullptr) {
        // The range swings between 3 and 10. At t = 0.5 the wave is at 6.5, which gives 9.5.
        // During a turn this line leaves the range alone.
        halo_menu->range = pingPong(13.0 * t, 7.0f) + 3.0f;
    }
    if (PRT != nullptr) {
        // Moves along x from -5.5 to 0 and back.
        PRT->setPosition({pingPong(t, 5.5f) - 5.5f, 0.0f, 0.0f});
    }
    try {
        if (engine::GameObject* lobby = app().world().find("LobbyManager")) {
            app().world().destroy(*lobby);
        }
    } catch (const std::exception&) {
        // A lobby manager that cannot go now goes on a later step.
    }
}

void Menurot::chFace(engine::GameObject& die) {
    // A snapshot of the die's present rotation: it goes stale once the die turns and has to be
    // taken again.
    roles = faceRolesOf(die.transform().rotation());
}

void Menurot::show_privacy() {
    app().screens().load("Scenes/GDPR");
}

void Menurot::showCaption(int front) {
    const std::optional<MenuFace> face = menuFace(front);
    // A number outside 1–6 leaves the caption as it was.
    if (!face) {
        return;
    }
    if (engine::GameObject* caption = app().world().find("subtittle")) {
        if (auto* text = caption->getComponent<engine::Text>()) {
            text->text = std::string(face->caption);
        }
    }
}

} // namespace lexidice
