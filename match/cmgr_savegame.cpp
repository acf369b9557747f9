// Saved games: leaving a match during play (the preview picture, the dice's turns, the save
// dialog) and resuming a match from its file.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rgb24_levels.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_texture.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_rules.h"
#include "match/field_size.h"
#include "match/match_options.h"
#include "match/preview_picture.h"
#include "match/saved_game_file.h"
#include "match/saved_game_word_set.h"
#include "match/state_file.h"

#include <array>
#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <string>

namespace lexidice {

namespace {

constexpr std::size_t kLetterFaces = 6;
constexpr double kUnreadableSeconds = 3.0;

std::string dieName(int row, int column) {
    return fmt::format("c{}_{}", row, column);
}

engine::Camera* cameraOf(engine::Transform* t) {
    return t == nullptr ? nullptr : t->gameObject().getComponent<engine::Camera>();
}

} // namespace

// ---- leaving the match ----

engine::Task Cmgr::save_or_not() {
    engine::App& a = app();
    // A match still loading or over has nothing to save: straight out. A running or paused
    // one asks; the question can be turned down back into the match.
    if (loaded && !run.ended) {
        const bool wasPaused = !isPlay;
        const bool rotWas = mcr->rotLocked();
        run.ended = true; // a verdict arriving meanwhile does not end the match a second time
        run.saveAsked = true;
        showBoardCode(false);
        endZoomForDialog();
        mcr->setRot(true);
        isPlay = false;
        engine::Camera* mapCam = cameraOf(map_cam_tf);
        a.log().info("Preview is taken!");
        co_await engine::EndOfFrame{};
        // A paused match hides its field: its picture was taken at the pause.
        std::vector<std::uint8_t> preview =
            wasPaused ? std::move(run.previewAtPause) : capturePreview();
        run.previewAtPause.clear();
        recordDiceTurns();
        if (tfld != nullptr) {
            tfld->gameObject().setActive(false);
        }
        gs.preview = preview.empty() ? std::nullopt : std::optional(std::move(preview));
        isModal = true;
        if (svpanel != nullptr) {
            svpanel->setActive(true);
        }
        if (load_bar != nullptr) {
            load_bar->transform().setLocalScale({1, 1, 1});
        }
        setText("load_bar_text", "Save game");
        engine::GameObject* caption = object("load_bar_text");
        if (caption != nullptr) {
            caption->transform().setLocalScale({1, 1, 1}); // a pause leaves it at scale 0
        }
        if (mapCam != nullptr) {
            mapCam->targetTexture = nullptr;
        }
        engine::GameObject* image = object("save_im");
        engine::GameObject* ok = object("save_ok_btn");
        engine::GameObject* no = object("save_no_btn");
        engine::GameObject* back = object("save_back_btn");
        for (engine::GameObject* o : {image, ok, no, back}) {
            if (o != nullptr) {
                o->setActive(true);
            }
        }
        while (isModal && !isMultiplayer) {
            const auto t = static_cast<float>(a.clock().time());
            const float p = triangleWave(t, 0.5f);
            const float q = triangleWave(t * 0.5f, 0.1f);
            if (load_bar != nullptr) {
                load_bar->transform().setLocalScale({1 + p, 1 + p, 1});
                load_bar->transform().rotate({0, 0, 1}, -1.0f);
            }
            if (image != nullptr) {
                image->transform().rotate({0, 0, 1}, -1.0f);
            }
            // The buttons breathe around their full size, which the layout keeps large
            // enough to hit.
            for (engine::GameObject* button : {ok, no, back}) {
                if (button != nullptr) {
                    button->transform().setLocalScale({1 + q, 1 + q, 1});
                }
            }
            co_await engine::NextFrame{};
        }
        for (engine::GameObject* o : {ok, no, back}) {
            if (o != nullptr) {
                o->transform().setLocalScale({1, 1, 1});
            }
        }
        if (image != nullptr) {
            image->transform().setLocalEulerAngles({0, 0, 0});
        }
        if (back != nullptr) {
            back->setActive(false);
        }
        run.saveAsked = false;
        if (!run.leaving) {
            // Back into the match, as it was.
            run.ended = false;
            if (svpanel != nullptr) {
                svpanel->setActive(false);
            }
            if (wasPaused) {
                startTask(pause());
            } else {
                if (tfld != nullptr) {
                    tfld->gameObject().setActive(true);
                }
                isPlay = true;
            }
            mcr->setRot(rotWas);
            co_return;
        }
    }
    run.ended = true;
    isPlay = false;
    if (isMultiplayer) {
        a.log().error("Save_or_not");
    }
    // save_dlg has closed the dictionary when the dialog was up; without it, close it here.
    closeDictionary();
    leaveMatch();
}

void Cmgr::backToMatch() {
    // Only the save question turns back; the match goes on where save_or_not left it.
    if (!run.saveAsked || !isModal) {
        return;
    }
    app().log().info("back to the match");
    run.leaving = false;
    run.replayAfterLeaving = false;
    isModal = false;
}

void Cmgr::leaveMatch() {
    if (run.replayAfterLeaving) {
        // The setup object stays for the new match; a saved match is the one played again.
        if (!run.savedFile.empty() && loader != nullptr) {
            if (auto* options = loader->getComponent<MatchOptions>();
                options != nullptr && options->is_continue) {
                options->loaded_file = run.savedFile;
            }
        }
        app().screens().loadAsync("Scenes/wcube");
        return;
    }
    startTask(LMMenu());
}

std::vector<std::uint8_t> Cmgr::capturePreview() {
    engine::App& a = app();
    const int width = a.input().screenWidth();
    const int height = a.input().screenHeight();
    a.log().info("Screen " + std::to_string(width) + "x" + std::to_string(height));
    const PixelRect r = previewRect(width, height);
    engine::Camera* mapCam = cameraOf(map_cam_tf);
    if (r.w <= 0 || r.h <= 0 || mapCam == nullptr) {
        return {};
    }
    mapCam->targetTexture = std::make_shared<engine::RenderTexture>(r.w, r.h, 16);
    mapCam->render();
    // The map goes on drawing on the screen (a pause takes this picture and plays on).
    mapCam->targetTexture = nullptr;
    // The picture is the small map as the last frame shows it, wherever the layout put it,
    // fitted into the stored picture's size.
    const PixelRect map = viewportPixels(mapCam->rect, width, height);
    const std::vector<std::uint8_t> pixels =
        a.services().readScreenPixels(map.x, map.y, map.w, map.h);
    const glm::vec4 bg = glm::clamp(mapCam->backgroundColor, 0.0f, 1.0f) * 255.0f + 0.5f;
    const std::array<std::uint8_t, 3> fill{static_cast<std::uint8_t>(bg.r),
                                           static_cast<std::uint8_t>(bg.g),
                                           static_cast<std::uint8_t>(bg.b)};
    return engine::rgb24WithLevels(fitPicture(pixels, map.w, map.h, r.w, r.h, fill), r.w, r.h);
}

void Cmgr::recordDiceTurns() {
    const auto n = static_cast<std::size_t>(std::max(gs.sz, 0));
    MdArray<glm::vec3, 3> angles({n, n, kLetterFaces + 1}, glm::vec3(0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::string name = dieName(static_cast<int>(i), static_cast<int>(j));
            engine::Transform* die = tfld != nullptr ? tfld->find(name) : nullptr;
            if (die == nullptr) {
                app().log().warning("No die " + name + " to record");
                continue;
            }
            angles(i, j, 0) = die->localEulerAngles();
            for (std::size_t k = 1; k <= kLetterFaces && k < die->childCount(); ++k) {
                angles(i, j, k) = die->child(k).localEulerAngles();
            }
        }
    }
    gs.angles = std::move(angles);
}

void Cmgr::save_dlg(bool ok) {
    // Only the dialog of save_or_not is answered here.
    if (!run.leaving || !run.saveAsked || !isModal) {
        return;
    }
    engine::App& a = app();
    viewCentrify();
    try {
        closeDictionary();
    } catch (const std::exception&) {
        a.log().warning("DB NOT CLOSED");
    }
    if (ok) {
        const SavedGame s = saveGameFile(a.dataDir(), gs, run.wordset, run.resumedFrom,
                                         std::chrono::system_clock::now());
        if (!s.error.empty()) {
            // The older file, if any, is untouched: the match can still be resumed from it.
            a.log().error("The game was not saved: " + s.error);
            a.services().showNotice("The game could not be saved: " + s.error, 4.0);
        } else {
            run.savedFile = s.file.string();
            run.resumedFrom.clear();
            a.log().info("Saved " + run.savedFile);
            if (!s.warning.empty()) {
                a.log().warning(s.warning);
            }
        }
    } else {
        a.log().info("not save");
    }
    isModal = false;
}

// ---- resuming ----

void Cmgr::resumeSavedGame(const std::string& file) {
    GameState r;
    try {
        r = readStateFile(file);
        if (!isPlayableFieldSize(r.sz) || !r.sym || !r.isBack) {
            throw std::runtime_error("it holds no field");
        }
    } catch (const std::exception& e) {
        startTask(leaveUnreadable(e.what()));
        return;
    }
    gs = std::move(r);
    run.resumedFrom = file;
    // The field is laid already; the set only decides the dictionaries it is judged with and
    // the record's `wordset`.
    const SavedWordSet set = readSavedGameWordSet(file);
    if (!set.problem.empty()) {
        app().log().warning("The saved game's word set is unknown (" + set.problem +
                            "): it counts as set 0");
    }
    run.wordset = set.wordset;
    getStat();
    if (!gs.allow_hints) {
        switchHintButtonOff();
    }
    max_word_size = gs.sz;
    if (engine::GameObject* die = object("c0_0")) {
        ca_placer(*die, gs.sz);
    } else {
        app().log().error("No template die c0_0 in the screen");
    }
    turnDice();
    if (gs.guessedAll) {
        setActive("hint_btn", false);
    }
    setText("hint_cp", hintCaption());
    mcr->LightItUp();
    loaded = true;
    isPlay = true;
    run.loadedAt = app().clock().time();
    app().log().info("Resumed " + file);
    startTask(LoadWordSet());
    startTask(gtime(gs.play_time));
}

void Cmgr::turnDice() {
    const int n = gs.sz;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const auto ui = static_cast<std::size_t>(i);
            const auto uj = static_cast<std::size_t>(j);
            // sym is [x, y]: the die of column i, row j gets sym[i, j, ·].
            for (int f = 1; f <= static_cast<int>(kLetterFaces); ++f) {
                facelet(i, j, f, (*gs.sym)(ui, uj, static_cast<std::size_t>(f - 1)));
            }
            engine::Transform* die = tfld != nullptr ? tfld->find(dieName(i, j)) : nullptr;
            if (die == nullptr || !gs.angles) {
                continue;
            }
            die->setLocalEulerAngles((*gs.angles)(ui, uj, 0));
            for (std::size_t k = 1; k <= kLetterFaces && k < die->childCount(); ++k) {
                die->child(k).setLocalEulerAngles((*gs.angles)(ui, uj, k));
            }
        }
    }
}

engine::Task Cmgr::leaveUnreadable(std::string why) {
    run.leaving = true;
    run.ended = true;
    app().log().error("The saved game cannot be read: " + why);
    setText("load_bar_text", "This saved game cannot be read.\n" + why);
    app().services().showNotice("This saved game cannot be read; it is kept as it is.", 4.0);
    co_await engine::Seconds{kUnreadableSeconds};
    closeDictionary();
    startTask(LMMenu());
}

} // namespace lexidice
