// The match end: the local player's figures, the record of the field in the records store
// (asking first when the field has a record already), the end banner, and the resumed game's
// file, which the finished match no longer needs.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/ui/event_trigger.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_hash.h"
#include "match/field_rules.h"
#include "match/saved_game_file.h"
#include "persistent/a_state.h"

#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace lexidice {

namespace {

constexpr const char* kRewriteQuestion =
    "There is another word match with same pattern!\nWould you rewrite it?";

/// Letters, extra words and words the local player found (single player: every found path).
struct Figures {
    std::int32_t lc = 0, xc = 0, wc = 0;
};

/// In multiplayer only the paths `user` found count.
Figures figuresOf(const GameState& gs, const std::optional<std::string>& user) {
    Figures f;
    for (const Path& p : gs.lst) {
        if (user && p.user != user) {
            continue;
        }
        f.xc += p.isExtra ? 1 : 0;
        if (p.isSeen) {
            ++f.wc;
            f.lc += static_cast<std::int32_t>(p.word.value_or("").size());
        }
    }
    return f;
}

} // namespace

engine::Task Cmgr::addAchievements(int endStatus) {
    // Every way of ending (last word, error limit, time up) can come in the same frame.
    if (run.ended) {
        co_return;
    }
    run.ended = true;
    isPlay = false;
    engine::App& a = app();
    if (!gs.me) {
        gs.me = "PLAYER 1";
    }
    const Figures f = figuresOf(gs, isMultiplayer ? gs.me : std::nullopt);
    isWin = endStatus == 1;
    a.log().info("ASTATE_______________________________________________ASTATE");
    AState store(a);
    std::int32_t position = 1;
    std::int32_t players = 1;
    a.log().info("ASTATE CREATED_________________________________________");
    std::int32_t score = gs.score;
    std::int32_t errors = gs.errcnt;
    std::int32_t hints = gs.hintcnt;
    if (MatchNetwork* net = network()) {
        const std::optional<MatchPlayerFigures> mine = localFigures();
        if (mine) {
            score = mine->sc;
            errors = mine->ec;
            hints = mine->hc;
        }
        position = standingsPlace(score);
        players = static_cast<std::int32_t>(uFin.size() + net->players().size());
        endStatus = position == 1 ? 1 : 0;
        isWin = endStatus == 1;
    }
    std::string hash;
    if (isMultiplayer && gs.md5) {
        // Found paths carry their finder, so a hash taken now differs from the one the field
        // was filed under at generation; every node asks with that one.
        hash = *gs.md5;
    } else {
        try {
            hash = checksum(gs.lst);
        } catch (const std::exception& e) {
            a.log().error(std::string("Field pattern hash: ") + e.what());
        }
    }
    bool write = store.isSameFieldPattern(hash);
    if (write) {
        a.log().info("Save records________________________________________________");
    } else {
        co_await askRewrite(hash);
        write = run.rewriteChosen;
    }
    if (write) {
        MatchRecord r;
        r.md5 = gs.md5.value_or(hash);
        r.name = *gs.me;
        r.score = score;
        r.size = gs.sz;
        r.errors = errors;
        r.limit_of_errors = gs.errlim == 0 ? -1 : gs.errlim;
        r.time_in_match = wholeForRecord(gs.play_time);
        r.timelim = wholeForRecord(gs.t_lim);
        r.count_of_players = players;
        r.position = position;
        r.wordset = run.wordset;
        r.count_of_hints = hints;
        r.directions = gs.dir;
        r.end_state = endStatus;
        r.wc = f.wc;
        r.lc = f.lc;
        r.xc = f.xc;
        store.saveRecord(r);
        ++run.recordsWritten;
    } else {
        store.closeDB();
    }
    run.lastPosition = position;
    startTask(endg());
    a.log().info(fmt::format("gs.t_lim = {} ; curpos = {}", gs.t_lim, position));
    deleteResumedFile();
}

engine::Task Cmgr::askRewrite(std::string hash) {
    if (svpanel != nullptr) {
        svpanel->setActive(true);
    }
    setText("load_bar_text", kRewriteQuestion);
    if (engine::GameObject* caption = object("load_bar_text")) {
        caption->transform().setLocalScale({1, 1, 1});
    }
    endZoomForDialog();
    app().log().info("Same hash detected: cs=" + hash + " isModal=" + (isModal ? "True" : "False"));
    run.rewriteChosen = false;
    run.rewriteAsked = true;
    isModal = true;
    mcr->setRot(true);
    mcr->setMove(true);
    isPlay = false;
    replaceClick("save_ok_btn", true);
    replaceClick("save_no_btn", false);
    // Only the answer ends the question: isModal and isPlay are touched by other controls too.
    while (run.rewriteAsked) {
        co_await engine::NextFrame{};
    }
}

void Cmgr::replaceClick(const std::string& name, bool rewrite) {
    engine::GameObject* button = object(name);
    if (button == nullptr) {
        app().log().error("No button " + name + " for the rewrite question");
        return;
    }
    button->setActive(true);
    button->transform().setLocalEulerAngles({0, 0, 0});
    auto* trigger = button->getComponent<engine::EventTrigger>();
    if (trigger == nullptr) {
        trigger = &button->addComponent<engine::EventTrigger>();
    }
    trigger->removeEntries(engine::EventTriggerType::PointerClick);
    engine::EventTrigger::Entry entry;
    entry.callback.addListener([this, rewrite] { rewriteRecord(rewrite); });
    trigger->triggers.push_back(std::move(entry));
}

void Cmgr::rewriteRecord(bool rewrite) {
    if (!run.rewriteAsked) {
        return;
    }
    run.rewriteAsked = false;
    run.rewriteChosen = rewrite;
    isModal = false;
}

void Cmgr::deleteResumedFile() {
    // Only the file this match was read from: the setup object may name a saved game that
    // was chosen in its panel and then not resumed.
    if (run.resumedFrom.empty()) {
        return;
    }
    std::error_code ec;
    const std::string leftOver = removeSavedGame(run.resumedFrom, ec);
    if (ec) {
        app().log().warning("Cannot delete the finished game's file " + run.resumedFrom + ": " +
                            ec.message());
    } else if (!leftOver.empty()) {
        app().log().warning(leftOver);
    }
}

} // namespace lexidice
