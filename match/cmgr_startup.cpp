// Cmgr start-up: the order of the screen's first steps, field preparation, the loading
// view and the dictionary's installation.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/material_library.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/dictionary_install.h"
#include "match/field_size.h"
#include "match/match_options.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "persistent/word_sets.h"
#include "plugin/cursor.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

namespace lexidice {

namespace {

/// Runs one start-up step; a failure is logged and the start-up goes on.
template <typename F> void step(engine::App& app, const std::string& failure, F f) {
    // Only std::exception and its subclasses are caught; anything else would still end the
    // start-up.
    try {
        f();
    } catch (const std::exception& e) {
        // An empty failure text logs the exception's own message. A given text replaces it, so a
        // missing settings object is logged as "Settings not loaded!" and not as "no settings".
        app.log().error(failure.empty() ? std::string(e.what()) : failure);
    }
}

} // namespace

// Finds the screen's objects, decides between a single-player and a networked match, and starts
// the loading view before the match itself. Most of the work runs inside step, so an object that
// is missing leaves its pointer null and the later code has to test for that.
void Cmgr::startUp() {
    engine::App& a = app();
    setBannerShown(a, true); // logs its own failure
    step(a, "Settings not loaded!", [&] {
        engine::GameObject* settings = a.world().findIncludingInactive("settings");
        st = settings == nullptr ? nullptr : settings->getComponent<Settings>();
        if (st == nullptr) {
            throw std::runtime_error("no settings");
        }
        st->setAudioFromRes(true, "00_loading", true);
    });
    uFin.clear();
    step(a, "", [&] {
        engine::GameObject* spmgr = a.world().findIncludingInactive("spmgr");
        // The mode is read off the scene: without an "spmgr" carrying MatchOptions the match
        // counts as multiplayer. The early return then leaves loader unset, and the lobby object
        // is looked up in its place below.
        if (spmgr == nullptr || spmgr->getComponent<MatchOptions>() == nullptr) {
            a.log().info("Not single player");
            isMultiplayer = true;
            return;
        }
        loader = spmgr;
    });
    if (loader == nullptr) {
        loader = a.world().findIncludingInactive("LobbyManager");
    }
    gs = GameState{};
    gs.version = std::string(kStateVersion);
    step(a, "", [&] {
        if (engine::GameObject* cam = object("Main Camera")) {
            main_cam_tf = &cam->transform();
        }
        if (engine::GameObject* cam = object("small_map_camera")) {
            map_cam_tf = &cam->transform();
        }
        timert = text("timert");
        gs.play_time = 0;
        load_bar = object("load_bar");
        svpanel = object("svpanel");
        if (engine::GameObject* field = object("Field")) {
            tfld = &field->transform();
            const glm::vec3 p = tfld->position();
            fx = p.x;
            fy = p.y;
            fz = p.z;
        }
        // Filled only when empty, so a second start-up does not append the alphabet again. The
        // order gives the index: 'A' is at 0, 'C' at 2, 'Z' at 25.
        if (mt_eng.empty()) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                mt_eng.push_back(a.materials().get(std::string("Materials/mat_") + c));
            }
        }
        mcr.bind(object("Main Camera"));
    });
    // This task copies the camera positions into gs.smcam_vec and gs.mcam_vec, and prepareField
    // later adds offsets to them. The copy has to come first, or it would wipe the offsets out. It
    // also needs the camera pointers found in the step above.
    startTask(wait_until_loaded());
    // These resets belong before the branch below: resuming replaces gs with the state from the
    // file, and clearing afterwards would lose its hint counts and word list.
    gs.extrascnt = 0;
    gs.hintcnt = 0;
    gs.guessedAll = false;
    isModal = false;
    isQueue = false;
    gs.lst.clear();
    // The verdicts go out through the lobby's entries, which the network layer holds: the
    // host's networked match finds one itself (MatchNetwork), so `lp` stays unset here.
    if (isMultiplayer) {
        step(a, "", [&] { startMultiplayer(); });
    } else {
        // An exception from the match setup, such as prepareField's refusal of a field size, ends
        // here as a log line with its own text.
        step(a, "", [&] { startSinglePlayer(); });
    }
    // Comes after the branch because gs.me is set there, from the options or from the saved state.
    // Without a name the caption is empty.
    setText("cur_player_cap", gs.me.value_or(""));
    a.log().info("End of entry function");
}

void Cmgr::startSinglePlayer() {
    setActive("prevp", false);
    setActive("nextp", false);
    const MatchOptions* sp = loader != nullptr ? loader->getComponent<MatchOptions>() : nullptr;
    if (sp == nullptr) {
        app().log().error("No match options on \"spmgr\"");
        return;
    }
    // A resumed match has its name, rules and field in the file. Going on past this return would
    // overwrite them with the options and lay a new field.
    if (sp->is_continue) {
        resumeSavedGame(sp->loaded_file);
        return;
    }
    gs.me = sp->pname;
    gs.dir = sp->allow_slash ? kDirDiagonal : kDirStraight;
    gs.allow_hints = sp->allow_hints;
    gs.t_lim = sp->t_lim_val;
    gs.errlim = sp->e_lim_val;
    gs.sz = sp->fieldsz;
    // A limit below 1 is left out of the caption: 0 shows "0", while 5 shows "0 / 5".
    setText("ec", sp->e_lim_val < 1 ? "0" : "0 / " + std::to_string(sp->e_lim_val));
    run.wordset = sp->wordset;
    // A seed in the options wins over a drawn one. It is kept in run.seed as well as fed to the
    // generator, because LoadWordSet hands the same number to the plugin.
    run.seed = sp->seed.value_or(MatchRng::drawSeed());
    run.rng.seed(run.seed);
    app().log().info("Match seed " + std::to_string(run.seed));
    prepareField();
}

void Cmgr::prepareField() {
    const int n = gs.sz;
    // Checked before anything is changed, so a refused size leaves the camera vectors and the
    // arrays as they were. It also keeps a negative size from turning into a huge unsigned
    // dimension below.
    if (!isPlayableFieldSize(n)) {
        throw std::runtime_error("field size " + std::to_string(n) + " is outside " +
                                 std::to_string(kSmallestField) + " to " +
                                 std::to_string(kLargestField));
    }
    // The z offsets shrink as the field grows. For n = 3 they are 19 and 9, for n = 5 they are
    // 14.85 and 4.5, for n = 7 they are 10.7 and 0. Larger fields keep the cameras' own positions.
    if (n <= 7) {
        gs.smcam_vec += glm::vec3(0, 0.25f, 19 - 2.075f * static_cast<float>(n - 3));
        gs.mcam_vec += glm::vec3(0, 0, 9 - 2.25f * static_cast<float>(n - 3));
    }
    if (!gs.allow_hints) {
        switchHintButtonOff();
    }
    max_word_size = n;
    const auto un = static_cast<std::size_t>(n);
    // One flag per die and six letters per die, indexed [column, row, face - 1]; each letter
    // starts as '_'. Resuming refuses a state in which either array is absent.
    gs.isBack = MdArray<bool, 2>({un, un}, false);
    gs.sym = MdArray<char16_t, 3>({un, un, 6}, u'_');
    if (engine::GameObject* die = object("c0_0")) {
        ca_placer(*die, n);
    } else {
        app().log().error("No template die c0_0 in the screen");
    }
    startTask(Fillfield());
}

// Used for new and resumed matches alike when hints are not allowed. The event trigger is a
// component apart from the button, so making the button non-interactable would leave it in place.
// It is destroyed, and calling this again simply finds none.
void Cmgr::switchHintButtonOff() {
    engine::GameObject* button = object("hint_btn");
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->getComponent<engine::Image>()) {
        image->color = inactiveButton;
    }
    if (auto* trigger = button->getComponent<engine::EventTrigger>()) {
        button->destroyComponent(*trigger);
    }
    if (auto* b0 = button->getComponent<engine::Button>()) {
        b0->setInteractable(false);
    }
}

// Turns both cameras about the field while the match loads, then straightens them and hides the
// panel. The positions are stored before the first turn, because rotateAround moves a camera as
// well as turning it.
engine::Task Cmgr::wait_until_loaded() {
    if (map_cam_tf != nullptr) {
        gs.smcam_vec = map_cam_tf->position();
    }
    if (main_cam_tf != nullptr) {
        gs.mcam_vec = main_cam_tf->position();
    }
    if (load_bar != nullptr) {
        load_bar->transform().setLocalScale({1, 1, 1});
    }
    if (engine::GameObject* caption = object("load_bar_text")) {
        caption->transform().setLocalScale({1, 1, 1});
    }
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn"}) {
        setActive(name, false);
    }
    // The speed is 140 degrees a second whatever the frame rate: a frame of 0.02 s turns the
    // cameras by 2.8 degrees. The loop ends on the first check after loaded becomes true.
    while (!loaded) {
        const auto degrees = static_cast<float>(140.0 * app().clock().deltaTime());
        const glm::vec3 pivot(fx, fy, 0);
        if (main_cam_tf != nullptr) {
            main_cam_tf->rotateAround(pivot, {0, 1, 0}, degrees);
        }
        if (map_cam_tf != nullptr) {
            map_cam_tf->rotateAround(pivot, {-1, 0, 0}, degrees);
        }
        co_await engine::NextFrame{};
    }
    // Only the angles are put back here. The turning has also shifted the cameras' positions,
    // which is why they were noted in gs beforehand.
    for (engine::Transform* cam : {main_cam_tf, map_cam_tf}) {
        if (cam != nullptr) {
            cam->setLocalEulerAngles({0, 0, 0});
        }
    }
    if (tfld != nullptr) {
        gs.fld_vec = tfld->position();
    }
    viewCentrify();
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn"}) {
        setActive(name, true);
    }
    if (svpanel != nullptr) {
        svpanel->setActive(false);
    }
}

// Reports the failure and sets run.dictFailed, but stops nothing itself: the caller has to return,
// and LoadWordSet tests the flag once its openings are done.
void Cmgr::showDictionaryError(const std::string& why) {
    run.dictFailed = true;
    app().log().error("Dictionary: " + why);
    setText("load_bar_text", "The dictionary is not available:\n" + why);
}

// Reports through answered whether an entry for key has arrived; the entry stays in waiticks for
// the caller to read and erase. The bool is held by reference across frames, so it must outlive
// the task, as it does when the caller awaits the task in the same scope. It stays false on a
// timeout or without a bridge.
engine::Task Cmgr::awaitAnswer(std::string key, double pollSeconds, bool& answered) {
    answered = false;
    const auto startReal = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(run.dictTimeout);
    // Headless runs a virtual clock far faster than the plugin's real thread: there each
    // poll also waits (real time) up to its own length, so game time never outruns it.
    const auto realPoll = std::chrono::milliseconds(static_cast<int>(pollSeconds * 1000) + 1);
    while (ac != nullptr) {
        // The added millisecond keeps this wait above zero: a poll of 0 waits up to 1 ms, a poll
        // of 0.25 s up to 251 ms.
        if (app().options().headless) {
            (void)ac->waiticks().waitFor(key, realPoll);
        }
        // Tested before the time limit, so an answer that is there on the last round still counts
        // even if the limit has just passed.
        if (ac->waiticks().contains(key)) {
            answered = true;
            co_return;
        }
        if (std::chrono::steady_clock::now() - startReal > limit) {
            co_return;
        }
        if (pollSeconds > 0) {
            co_await engine::Seconds{pollSeconds};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

// Opens the dictionary the field is laid from, then the extra words with their blocked list, and
// publishes memdb last. The order matters because the field waits for memdb.
engine::Task Cmgr::LoadWordSet() {
    engine::App& a = app();
    if (engine::GameObject* settings = a.world().findIncludingInactive("settings")) {
        ac = settings->getComponent<AndroidCaller>();
    }
    if (ac == nullptr) {
        showDictionaryError("no device bridge on \"settings\"");
        co_return;
    }
    ac->waiticks().clear();
    a.log().info("Check availability of our resources!" + std::string(60, '_'));
    // Stays null until the seed and the blocked words are in place; setting it earlier would let
    // the laying start without them.
    memdb = nullptr;
    run.extraDb = nullptr;
    const WordSet* set = wordSet(run.wordset);
    if (set == nullptr) {
        a.log().error("Word set " + std::to_string(run.wordset) + " is unknown; laying from " +
                      "the Standard set");
        // Written back, not just used locally, because run.wordset is also what a saved game
        // records.
        run.wordset = 0;
        set = wordSet(0);
    }
    lexidice::plugin::DbHandle laying;
    co_await openDictionary(set->stem, set->copyName, laying, run.dictPath);
    // openDictionary has already reported the failure and set run.dictFailed, and nothing is open
    // yet that would need closing.
    if (!laying) {
        co_return;
    }
    // The extra words are judged against every set's words, so a word a smaller set left
    // out is never an error; the blocked ones come with it, for the judge to tell apart.
    lexidice::plugin::DbHandle extra;
    co_await openDictionary(kExtraWordsStem, kExtraWordsCopy, extra, run.extraDbPath);
    // Has to be set before readBlockedWords, which queries run.extraDb, and closeDictionary finds
    // the handle here too.
    run.extraDb = extra;
    if (extra) {
        co_await readBlockedWords();
    }
    if (run.dictFailed) {
        // The field waits for `memdb` until the generator sees the failure; nothing is
        // left open behind it.
        memdb = laying;
        // Closes what memdb and run.extraDb hold, so the local handle had to be moved into memdb
        // first.
        closeDictionary();
        co_return;
    }
    ac->waiticks().clear();
    // The seed goes in before memdb is published, so that it is set by the time the field starts
    // to use the dictionary.
    ac->setSeed(laying, run.seed);
    memdb = laying;
}

// Installs the dictionary file if needed, opens it and waits for the plugin's answer. On each
// failing exit out is null and run.dictFailed is set, so callers need only test the handle. The
// path is filled in before the open, as closeDictionary later uses it as the key for the close.
// Both references must outlive the task.
engine::Task Cmgr::openDictionary(std::string_view stem, std::string_view copyName,
                                  lexidice::plugin::DbHandle& out, std::string& path) {
    engine::App& a = app();
    out = nullptr;
    a.log().info("RESOURCES: " + (a.dataDir() / copyName).string());
    const auto install = installDictionary(a, stem, copyName);
    if (!install) {
        setText("load_bar_text", "null");
        a.log().info("MWNN COPYing");
        a.log().error("Dictionary: no resource " + std::string(stem));
        run.dictFailed = true;
        co_return;
    }
    if (!install->usable()) {
        showDictionaryError(install->why);
        co_return;
    }
    if (install->inPlace && firstInPlaceNotice(a)) {
        a.services().showNotice(
            "The data folder cannot be written: the dictionary is read from the game's files.",
            4.0);
    }
    const std::filesystem::path& file = install->file;
    while (!std::filesystem::exists(file)) {
        a.log().info("FILE NOT EXIST");
        co_await engine::NextFrame{};
    }
    a.log().info("OPENING" + std::string(52, '_'));
    // Only read: the copy may be shared with another running game, the resource is the game's.
    path = file.string();
    // The handle is not taken from this call: it arrives later in waiticks, filed under the same
    // path text.
    ac->opendb(file.string(), std::vector<std::uint8_t>(b.begin(), b.end()),
               lexidice::plugin::OpenMode::ReadOnly);
    bool answered = false;
    // A close acknowledgement of the match before may still come under the same path: it is
    // not this open's answer, which comes after it.
    do {
        // Goes round again only when the entry found was a close acknowledgement, which the
        // condition erases. A timeout leaves answered false and ends the loop. Each round gets the
        // full time limit anew.
        co_await awaitAnswer(file.string(), 0, answered);
    } while (answered && ac->waiticks().eraseAcknowledgement(file.string()));
    if (!answered) {
        showDictionaryError("no answer when opening it");
        co_return;
    }
    // A copy, because db points into it and the entry in waiticks is erased before db is read for
    // the last time.
    const PluginAnswer answer = *ac->waiticks().get(file.string());
    const auto* db = std::get_if<lexidice::plugin::DbHandle>(&answer.handle);
    // Three cases count as failure: a reported error, an answer of another kind than a database
    // handle, and a null handle.
    if (answer.failed() || db == nullptr || !*db) {
        showDictionaryError(answer.error.value_or("it could not be opened"));
        co_return;
    }
    // The open's answer is consumed: the next open under another path must not find it.
    ac->waiticks().erase(file.string());
    out = *db;
}

// Needs run.extraDb to be open. The query returns the key under which its cursor will arrive;
// having no usable cursor counts as a dictionary failure, so LoadWordSet then closes everything.
engine::Task Cmgr::readBlockedWords() {
    run.blocked.clear();
    const std::string key = ac->rawquery(run.extraDb, "SELECT word FROM BLOCKED");
    bool answered = false;
    co_await awaitAnswer(key, 0, answered);
    const std::optional<PluginAnswer> answer = answered ? ac->waiticks().get(key) : std::nullopt;
    const auto* cursor =
        answer ? std::get_if<lexidice::plugin::CursorHandle>(&answer->handle) : nullptr;
    if (!answer || answer->failed() || cursor == nullptr || !*cursor) {
        showDictionaryError("the blocked words cannot be read: " +
                            (answer && answer->error ? *answer->error : "no answer"));
        co_return;
    }
    // An exception midway is only a warning: the words read so far are kept, run.dictFailed stays
    // untouched, and the cursor is still closed below.
    try {
        for (; !(*cursor)->isAfterLast(); (*cursor)->moveToNext()) {
            run.blocked.insert((*cursor)->getString(0));
        }
    } catch (const std::exception& e) {
        app().log().warning(std::string("Reading the blocked words: ") + e.what());
    }
    ac->closecursor(*cursor);
    app().log().info(std::to_string(run.blocked.size()) + " blocked words");
}

// Can be called repeatedly, as happens when the save dialog closes the dictionary and save_or_not
// does so again: null handles are skipped. It blocks the caller while waiting, up to 5 seconds per
// open dictionary, so up to 10 for both.
void Cmgr::closeDictionary() {
    if (ac != nullptr) {
        // Each acknowledgement is filed under its dictionary's path, the key the next match's
        // open answer comes under: wait for it here so that it never stands in for that
        // answer.
        for (auto [db, path] :
             {std::pair{&memdb, &run.dictPath}, std::pair{&run.extraDb, &run.extraDbPath}}) {
            if (*db) {
                // Removes whatever is still filed under this path, so that the wait below ends on
                // the acknowledgement of this close and not on an older entry.
                ac->waiticks().erase(*path);
                ac->closedb(*db);
                (void)ac->waitBlocking(*path, std::chrono::seconds(5));
            }
        }
        ac->waiticks().clear();
    }
    // Outside the test for the bridge, so both handles are dropped even when there is no bridge to
    // close them.
    memdb = nullptr;
    run.extraDb = nullptr;
}

} // namespace lexidice
