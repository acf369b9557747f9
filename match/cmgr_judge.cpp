// Judging a traced word against the laid words and the dictionary, scoring it, and hints.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/services.h"
#include "match/cmgr.h"
#include "match/field_rules.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "plugin/cursor.h"

#include <algorithm>
#include <string>

namespace lexidice {

namespace {

std::string trueFalse(bool v) {
    return v ? "True" : "False";
}

// An empty string is refused here, because std::all_of alone answers true for an empty range.
bool lettersOnly(const std::string& w) {
    return !w.empty() &&
           std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

// Takes the traced word to its verdict: a word found before is only deselected, a multiplayer word
// goes to the host, and a single player's word is judged here through confirmTrace.
void Cmgr::enter_btn() {
    // run.judging stays set while confirmTrace waits for a verdict, so a second press cannot have
    // the same trace judged twice.
    if (!isQueue || run.judging || run.ended) {
        return;
    }
    // Catching a repeat before the dictionary is asked matters: as an ordinary trace it could be
    // added as an extra word again, or counted as an error.
    const bool alreadyFound = std::any_of(
        gs.lst.begin(), gs.lst.end(), [&](const Path& p) { return p.word == word && p.isSeen; });
    if (alreadyFound) {
        mcr->wDeselect();
        mcr->LightItUp();
        return;
    }
    if (isMultiplayer) {
        MatchNetwork* net = network();
        // Nothing is scored on this path. A missing network, an unset name or a refused send
        // leaves only a warning in the log.
        if (net == nullptr || !gs.me ||
            !net->sendWordConfirm(*gs.me, word, mcr->tracedX(), mcr->tracedY())) {
            app().log().warning("The word could not be sent to the host");
        }
        return;
    }
    startTask(confirmTrace(word, mcr->tracedX(), mcr->tracedY()));
}

// The word and its cells are taken by value because the coroutine lives on after enter_btn has
// returned; references to the caller's data could dangle after the first wait.
engine::Task Cmgr::confirmTrace(std::string w, std::vector<std::int16_t> x,
                                std::vector<std::int16_t> y) {
    run.judging = true;
    char16_t v = 0;
    co_await wordConfirm(w, gs.me.value_or(""), std::move(x), std::move(y), v);
    run.judging = false;
    // A verdict that comes while the save question is up counts if the player turns back.
    while (run.saveAsked) {
        co_await engine::NextFrame{};
    }
    // A verdict of 0 means that the word was not judged, for instance because the dictionary
    // failed, so the score stays as it is. run.ended is read again since the match may have ended
    // during the waits above.
    if (v == 0 || run.ended) {
        co_return;
    }
    app().log().info(std::string("Verdict ") + static_cast<char>(v));
    changeScore("DEFAULT", v, w);
}

// Leaves its result in verdict: '1' for a laid word while others are still open, 'F' for the last
// laid word, '2' for an extra word, '3' for a word refused in multiplayer, '0' for one refused in
// single player, and 0 when nothing was judged. Laid words are tried first, so the dictionary is
// asked only about the rest.
engine::Task Cmgr::wordConfirm(std::string w, std::string user, std::vector<std::int16_t> x,
                               std::vector<std::int16_t> y, char16_t& verdict) {
    verdict = 0;
    if (run.ended) {
        co_return;
    }
    // In single player confirmTrace passes the own name, so this is true. For another player's
    // word the sound, the counters and the deselection below are left out.
    const bool local = user == gs.me.value_or("");
    if (isMultiplayer && std::any_of(gs.lst.begin(), gs.lst.end(), [&](const Path& p) {
            return p.isSeen && p.word && *p.word == w;
        })) {
        // Found already, by this player or another (two confirming it in one frame, or one
        // sending it again): it counts neither as laid nor as extra a second time.
        app().log().warning("Selected word '" + w + "' is found already");
        co_return;
    }
    bool marked = false;
    bool open = false;
    // The loop does not stop at the match, because open must take in each other unseen path. With
    // CAT and DOG unseen, CAT gives '1'; DOG after it finds nothing open and gives 'F'. Paths laid
    // twice with the same word are marked together.
    for (Path& p : gs.lst) {
        if (p.word == w && !p.isSeen) {
            p.isSeen = true;
            p.isExtra = false;
            marked = true;
        } else if (!p.isSeen) {
            open = true;
        }
    }
    if (marked) {
        app().log().warning("Selected word '" + w + "' is found in the lst");
        // hint_on blocks further hints until the hinted word is found; this lifts the block.
        if (gs.hint_word && *gs.hint_word == w) {
            gs.isHintable = true;
        }
        if (local) {
            playSound(false, "01_guess", false);
            getStat();
            mcr->wDeselect();
        }
        mcr->LightItUp();
        verdict = open ? u'1' : u'F';
        co_return;
    }
    if (!run.extraDb || ac == nullptr) {
        app().log().warning("Cannot judge '" + w + "': the dictionary is not open");
        co_return;
    }
    // The letter check keeps the LIKE wildcards % and _ out of the query, where they would match
    // other words. The length checks guard the loop below, which reads one x and one y for each
    // letter.
    if (!lettersOnly(w) || x.size() < w.size() || y.size() < w.size()) {
        app().log().warning("Cannot judge '" + w + "': not a traced word");
        co_return;
    }
    const std::string key =
        ac->rawquery(run.extraDb, "SELECT word from WORDS where word like ?", {w});
    bool answered = false;
    // The answer comes from the plugin's thread; reading it a frame later at the earliest
    // keeps the verdict's timing the same however fast the dictionary is.
    co_await engine::NextFrame{};
    co_await awaitAnswer(key, 0, answered);
    if (run.ended) {
        // The match ended while the dictionary answered: the word no longer counts.
        co_return;
    }
    const std::optional<PluginAnswer> answer = answered ? ac->waiticks().get(key) : std::nullopt;
    const auto* cursor =
        answer ? std::get_if<lexidice::plugin::CursorHandle>(&answer->handle) : nullptr;
    // A failed or missing answer leaves the verdict at 0 and counts no error, so the player can
    // trace the word again.
    if (!answer || answer->failed() || cursor == nullptr || !*cursor) {
        const std::string why = answer && answer->error ? *answer->error : "no answer";
        app().log().error("The dictionary could not judge '" + w + "': " + why);
        app().services().showNotice("The dictionary did not answer; try the word again.", 2.5);
        co_return;
    }
    const bool blocked = run.blocked.contains(w) && !allowsAllWords();
    if (blocked) {
        app().log().warning("Selected word '" + w + "' is blocked");
    }
    // A cursor already past its last row means that the query matched nothing. A blocked word is
    // treated the same way even if the dictionary has it.
    if (blocked || (*cursor)->isAfterLast()) {
        app().log().warning("Selected word '" + w + "' not found");
        if (local) {
            playSound(false, "02_loose", false);
            gs.errcnt = saturatedIncrement(gs.errcnt);
            mcr->wDeselect();
        }
        mcr->LightItUp();
        if (isMultiplayer) {
            verdict = u'3';
            co_return;
        }
        getStat();
        // Tested after the count has risen: with a limit of 3, the third refused word ends the
        // match as lost.
        if (gs.errcnt == gs.errlim) {
            startTask(addAchievements(0));
        }
        verdict = u'0';
        co_return;
    }
    app().log().warning("Selected word '" + w + "' is found in the database");
    Path extra(static_cast<int>(w.size()));
    for (std::size_t n = 0; n < w.size(); ++n) {
        extra.Add(x[n], y[n]);
    }
    extra.word = w;
    // Marked as seen from the start, an extra word never counts as open, so it cannot hold back
    // the 'F' verdict, and enter_btn recognises it when it is traced again.
    extra.isSeen = true;
    extra.user = user;
    extra.isExtra = true;
    // In multiplayer every node adds it when the verdict arrives.
    if (!isMultiplayer) {
        // The list's length is also the total that getStat shows, so an extra word raises both
        // numbers: 3 / 10 becomes 4 / 11.
        gs.lst.push_back(std::move(extra));
    }
    app().log().info("Adding '" + w + "' as extra word");
    if (local) {
        playSound(false, "01_guess", false);
        gs.extrascnt = saturatedIncrement(gs.extrascnt);
        getStat();
        mcr->wDeselect();
    }
    mcr->LightItUp();
    verdict = u'2';
}

// The preference defaults to 0, so the blocked words stay refused until it is stored as exactly 1.
bool Cmgr::allowsAllWords() {
    return app().prefs().getInt(kAllowAllWordsKey, 0) == 1;
}

// Returns the rule's points in each case but adds them to gs.score only in single player and
// before the end. The score is raised before addAchievements starts, since that task writes
// gs.score into the record.
std::int32_t Cmgr::changeScore(const std::string& rule, char16_t result, const std::string& wd) {
    const std::int32_t p = rulePoints(rule, result, wd.size());
    if (isMultiplayer || run.ended) {
        return p;
    }
    gs.score += p;
    setText("score", "SCORE\n" + std::to_string(gs.score));
    getStat();
    if (result == u'F') {
        isWin = true;
        startTask(addAchievements(1));
    }
    return p;
}

void Cmgr::hint_on() {
    // Paused, the field is hidden; ended, nothing changes any more.
    if (gs.guessedAll || !loaded || !gs.isHintable || !isPlay || run.ended) {
        app().log().info(trueFalse(gs.guessedAll) + " " + trueFalse(loaded) + " " +
                         trueFalse(gs.isHintable));
        getStat();
        return;
    }
    gs.isHintable = false;
    // Assumes that nothing is left to hint at until the loop meets an unseen path. The first one
    // in list order becomes the hint.
    gs.guessedAll = true;
    gs.hint_word = "";
    for (const Path& p : gs.lst) {
        if (!p.isSeen) {
            gs.hint_word = p.word;
            gs.guessedAll = false;
            break;
        }
    }
    gs.hintcnt = saturatedIncrement(gs.hintcnt);
    app().log().info("hint_on: " + std::to_string(gs.hintcnt));
    if (gs.guessedAll) {
        setActive("hint_btn", false);
    }
    setText("hint_cp", hintCaption());
    // network() gives null in single player, so the message goes out only in multiplayer.
    if (MatchNetwork* net = network(); net != nullptr && gs.me) {
        net->sendHintRenew(*gs.me);
    }
    getStat();
}

// With CAT as the hinted word the caption reads Hint:<CAT>; before the first hint it is empty.
std::string Cmgr::hintCaption() const {
    if (gs.guessedAll) {
        return "All available hints are used.";
    }
    const std::string w = gs.hint_word.value_or("");
    return w.empty() ? "" : "Hint:<" + w + ">";
}

} // namespace lexidice
