// The game clock with its limit colours, pause, the last-quarter alarm, the end banner
// and the way back to the menu.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/animator.h"
#include "engine/screens.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_rules.h"
#include "persistent/android_caller.h"

namespace lexidice {

namespace {

constexpr int kPausedSprite = 0;
constexpr int kPlayingSprite = 1;
constexpr double kBannerSeconds = 4.0;
constexpr double kHostBannerSeconds = 5.0;
constexpr double kClientBannerSeconds = 2.0;

} // namespace

void Cmgr::startgtime() {
    // Every client's start request reaches every node: the clock starts at the first.
    if (run.clockStarted) {
        return;
    }
    run.clockStarted = true;
    run.loadedAt = app().clock().time();
    app().log().info("GTIME STARTED");
    loaded = true;
    isPlay = true;
    startTask(gtime(gs.play_time));
}

void Cmgr::setClockColour(const glm::vec4& colour) {
    if (timert != nullptr) {
        timert->color = colour;
    }
}

engine::Task Cmgr::gtime(double save_time) {
    playSound(true, "", true);
    bool first = true;
    double elapsed = save_time;
    while (loaded) {
        // An ended match counts no more, even while its rewrite question is answered.
        if (isPlay && !run.ended) {
            const double dt = app().clock().deltaTime();
            elapsed = first ? save_time + dt : elapsed + dt;
            first = false;
            const ClockBand band = clockBand(elapsed, gs.t_lim);
            if (band == ClockBand::TimeUp) {
                // The frame that passes the limit plays the limit, not its overshoot.
                elapsed = limitSeconds(gs.t_lim);
            }
            gs.play_time = elapsed;
            switch (band) {
            case ClockBand::Far:
                setClockColour(far2end);
                break;
            case ClockBand::BeforeMiddle:
                setClockColour(b4middle);
                break;
            case ClockBand::Middle:
                setClockColour(middle);
                break;
            case ClockBand::NearEnd:
                setClockColour(nearend);
                if (!_end25) {
                    _end25 = true;
                    startTask(_end25drag());
                }
                break;
            case ClockBand::TimeUp:
                isPlay = false;
                if (engine::GameObject* button = object("play_btn")) {
                    if (auto* image = button->getComponent<engine::Image>()) {
                        image->color = inactiveButton;
                    }
                    if (auto* trigger = button->getComponent<engine::EventTrigger>()) {
                        button->destroyComponent(*trigger);
                    }
                }
                startTask(addAchievements(0));
                break;
            case ClockBand::Keep:
                break;
            }
            if (timert != nullptr) {
                timert->text = clockText(elapsed);
            }
        }
        co_await engine::NextFrame{};
    }
}

void Cmgr::play_pause() {
    if (!loaded || run.ended || run.leaving) {
        return;
    }
    engine::GameObject* play = object("play");
    engine::GameObject* blinker = object("blinker");
    auto* image = play != nullptr ? play->getComponent<engine::Image>() : nullptr;
    auto* anim = blinker != nullptr ? blinker->getComponent<engine::Animator>() : nullptr;
    if (isPlay) {
        // The last frame still shows the field, which the pause hides: a way out while paused
        // takes this picture.
        run.previewAtPause = capturePreview();
        if (tfld != nullptr) {
            tfld->gameObject().setActive(false);
        }
        isPlay = false;
        startTask(pause());
        if (image != nullptr) {
            image->sprite = app().resources().sprite("Sprites/GAMEL", kPausedSprite);
        }
        if (anim != nullptr) {
            anim->cullingMode = engine::AnimatorCullingMode::CullCompletely;
        }
        return;
    }
    if (tfld != nullptr) {
        tfld->gameObject().setActive(true);
    }
    isPlay = true;
    if (image != nullptr) {
        image->sprite = app().resources().sprite("Sprites/GAMEL", kPlayingSprite);
    }
    if (anim != nullptr) {
        anim->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    }
    mcr->setRot(false);
}

engine::Task Cmgr::pause() {
    if (svpanel != nullptr) {
        svpanel->setActive(true);
    }
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn"}) {
        setActive(name, false);
    }
    setText("load_bar_text", "PAUSE");
    showBoardCode(true);
    engine::GameObject* caption = object("load_bar_text");
    while (!isPlay && !run.saveAsked) {
        const auto t = static_cast<float>(app().clock().time());
        if (load_bar != nullptr) {
            load_bar->transform().setLocalScale(
                {1 + triangleWave(t * 0.5f, 0.35f), 1 + triangleWave(t, 0.25f), 1});
        }
        if (caption != nullptr) {
            caption->transform().setLocalScale({1 + triangleWave(t, 0.1f), 1, 1});
        }
        co_await engine::NextFrame{};
    }
    if (run.saveAsked) {
        // The save question takes the dialog over; turned down, it pauses anew.
        co_return;
    }
    if (caption != nullptr) {
        caption->transform().setLocalScale({0, 0, 0});
    }
    showBoardCode(false);
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn"}) {
        setActive(name, true);
    }
    if (svpanel != nullptr) {
        svpanel->setActive(false);
    }
}

engine::Task Cmgr::_end25drag() {
    playSound(true, "03_endg", true);
    engine::GameObject* blinker = object("blinker");
    bool shrinking = true;
    while (blinker != nullptr) {
        engine::Transform& b0 = blinker->transform();
        if (shrinking && b0.localScale().y <= 0.9f) {
            shrinking = false;
        } else if (!shrinking && b0.localScale().y >= 1.0f) {
            shrinking = true;
        }
        const glm::vec3 change(shrinking ? -0.005f : 0.005f, shrinking ? -0.005f : 0.005f, 0);
        b0.setLocalScale(b0.localScale() + change);
        if (timert != nullptr) {
            engine::Transform& t = timert->transform();
            t.setLocalScale(t.localScale() + change);
        }
        co_await engine::NextFrame{};
    }
}

engine::Task Cmgr::endg() {
    if (map_cam_tf != nullptr) {
        gs.smcam_vec = map_cam_tf->position();
    }
    if (main_cam_tf != nullptr) {
        gs.mcam_vec = main_cam_tf->position();
    }
    if (svpanel != nullptr) {
        svpanel->setActive(true);
    }
    if (engine::GameObject* caption = object("load_bar_text")) {
        caption->transform().setLocalScale({1, 1, 1});
    }
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn", "hint_btn"}) {
        setActive(name, false);
    }
    setText("hint_cp", "");
    setText("load_bar_text", isWin ? "You are win!" : "Good luck for the next time!");
    showBoardCode(true);
    setActive("wl_btn", true);
    const MatchNetwork* net = network();
    double left = net == nullptr    ? kBannerSeconds
                  : net->isClient() ? kClientBannerSeconds
                                    : kHostBannerSeconds;
    // The word list holds the countdown; the player leaves it by its own control.
    while (left > 0 && !run.wordListLeft) {
        if (!run.wordListOpen) {
            left -= app().clock().deltaTime();
        }
        if (load_bar != nullptr) {
            const float p = triangleWave(static_cast<float>(app().clock().time()), 0.5f);
            load_bar->transform().setLocalScale({1 + p, 1 + p, 1});
            load_bar->transform().rotate({0, 0, 1}, 1.0f);
        }
        co_await engine::NextFrame{};
    }
    for (engine::Transform* cam : {main_cam_tf, map_cam_tf}) {
        if (cam != nullptr) {
            cam->setLocalEulerAngles({0, 0, 0});
        }
    }
    viewCentrify();
    closeDictionary();
    run.leaving = true;
    startTask(LMMenu());
}

void Cmgr::LoadMMenu() {
    if (run.saveAsked && run.leaving) {
        // Asked again while the question is up (the back key): the question closes.
        backToMatch();
        return;
    }
    if (run.leaving) {
        return;
    }
    run.leaving = true;
    startTask(save_or_not());
}

engine::Task Cmgr::LMMenu() {
    engine::World& world = app().world();
    if (MatchNetwork* net = network()) {
        // The lobby ends its part (hosting or the client) before it goes.
        net->leaveMatch();
    }
    if (engine::GameObject* spmgr = world.findIncludingInactive("spmgr")) {
        world.destroy(*spmgr);
    }
    while (engine::GameObject* lobby = world.findIncludingInactive("LobbyManager")) {
        world.destroy(*lobby);
        co_await engine::NextFrame{};
    }
    app().screens().loadAsync("Scenes/menu");
    // The cube view points at this controller: both go together, the view first.
    if (main_cam_tf != nullptr) {
        if (engine::Component* view = main_cam_tf->gameObject().getComponent("Mcr")) {
            main_cam_tf->gameObject().destroyComponent(*view);
        }
    }
    if (engine::GameObject* self = world.findIncludingInactive("Cmgr")) {
        // This task belongs to Cmgr and ends with it; the menu loads on by itself.
        world.destroy(*self);
    }
    co_await engine::NextFrame{};
}

void Cmgr::Reload() {
    if (run.leaving) {
        return;
    }
    run.leaving = true;
    run.replayAfterLeaving = true;
    // save_or_not asks first when there is a match to lose and closes the dictionary: the new
    // screen opens it again, and this match's handle must not outlive it.
    startTask(save_or_not());
}

} // namespace lexidice
