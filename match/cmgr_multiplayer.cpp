// The match controller's multiplayer side: the start on a host and on a client, the field's
// way from the host to each client, the standings of every player and the player shown, and
// the end of a match whose host is gone. The network itself sits behind MatchNetwork.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/services.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_hash.h"
#include "match/field_size.h"
#include "match/match_options.h"
#include "persistent/colour_palette.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace lexidice {

namespace {

// Each channel is clamped before scaling, so it always fits two hex digits. For example (1, 0.5,
// 0) gives FF8000, as 127.5 rounds to 128. Alpha is dropped.
std::string colourHex(const glm::vec4& c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return fmt::format("{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

std::string coloured(const glm::vec4& c, const std::string& text) {
    return "<color=#" + colourHex(c) + ">" + text + "</color>";
}

/// The words `player` found, one a line behind a mark in the player's colour, extra words in
/// yellow: the list reads as that player's at a glance, also for yellow extra words.
std::string foundWordsOf(const GameState& gs, const std::string& player, const glm::vec4& colour) {
    const std::string mark = coloured(colour, "\xE2\x97\x8F "); // U+25CF, a filled circle
    std::string list;
    // Each entry ends in a line break, also the last one; showPlayersWords counts these to learn
    // the number of lines.
    for (const Path& p : gs.lst) {
        if (p.isSeen && p.user && *p.user == player) {
            list += mark + (p.isExtra ? "<color=yellow>" + p.word.value_or("") + "</color>\n"
                                      : p.word.value_or("") + "\n");
        }
    }
    return list;
}

/// One entry of the standings: a player present or a row of one who left.
struct Standing {
    std::string name;
    glm::vec4 colour{1.0f};
    std::int32_t wc = 0, ec = 0, hc = 0, xc = 0, sc = 0;
    bool present = false;
};

/// The colours are as the screen shows them: the colour-blind palette maps the wire's colours.
/// Present players first, in the network's order, then the rows of those who left.
std::vector<Standing> standingsOf(const MatchNetwork* net, const std::vector<UList>& uFin,
                                  bool colourBlind) {
    std::vector<Standing> out;
    // Without a network the standings still hold the rows of those who left.
    if (net != nullptr) {
        for (const MatchPlayerFigures& p : net->players()) {
            out.push_back({p.name, shownPlayerColour(p.colour, colourBlind), p.wc, p.ec, p.hc, p.xc,
                           p.sc, true});
        }
    }
    for (const UList& row : uFin) {
        out.push_back({row.playerName, shownPlayerColour(row.playerColor, colourBlind), row.wc,
                       row.ec, row.hc, row.xc, row.sc, false});
    }
    return out;
}

} // namespace

// Gives null in single player and once the loader is destroyed, so a null check on the result also
// serves as the test for multiplayer. Callers that wait across frames fetch it anew each time
// instead of keeping the pointer.
MatchNetwork* Cmgr::network() const {
    if (!isMultiplayer || loader == nullptr || loader->destroyed()) {
        return nullptr;
    }
    return loader->getComponent<MatchNetwork>();
}

// Splits by role: a client takes size and hint setting from the lobby, places its dice and asks
// for the field, while a host reads the match options, seeds the generator and prepares the field
// itself.
void Cmgr::startMultiplayer() {
    engine::App& a = app();
    a.services().setScreenSleep(false);
    if (engine::GameObject* replay = object("replay_btn")) {
        if (auto* s = replay->getComponent<engine::Selectable>()) {
            s->setInteractable(false);
        }
    }
    MatchNetwork* net = network();
    if (net == nullptr) {
        a.log().error("No networked match on \"LobbyManager\": the match cannot start");
        return;
    }
    // The own match player may have come before this screen started: its name is ours.
    if (auto me = net->localPlayerName()) {
        gs.me = *me;
        sel_player = *me;
    }
    if (net->isClient()) {
        // These two settings are needed before the field arrives: the dice are placed by this
        // size, and SynSym later refuses a field of another size.
        gs.sz = net->lobbyStaticVar(0);
        gs.isHintable = true;
        gs.allow_hints = net->lobbyStaticVar(1) != 0;
        if (!gs.allow_hints) {
            switchHintButtonOff();
        }
        // The size comes from the host, so it is checked before dice are placed by it; an
        // unplayable one stops the start here.
        if (!isPlayableFieldSize(gs.sz)) {
            a.log().errorf("The host's field size {} is outside {} to {}", gs.sz, kSmallestField,
                           kLargestField);
            return;
        }
        max_word_size = gs.sz;
        if (engine::GameObject* die = object("c0_0")) {
            ca_placer(*die, gs.sz);
        }
        // Started only after the dice are placed, because SynSym turns them once the field
        // arrives. The return keeps a client from going on to prepare a field of its own.
        startTask(SynCmdWait());
        return;
    }
    const MatchOptions* o = loader->getComponent<MatchOptions>();
    if (o == nullptr) {
        a.log().error("No match options on \"LobbyManager\"");
        return;
    }
    gs.dir = o->allow_slash ? kDirDiagonal : kDirStraight;
    gs.allow_hints = o->allow_hints;
    // A chosen limit of 0 means no time limit and is kept as -1, the same form SynSym gives it on
    // a client.
    gs.t_lim = o->t_lim_val == 0 ? -1.0f : static_cast<float>(o->t_lim_val);
    gs.errlim = o->e_lim_val;
    gs.sz = o->fieldsz;
    // A seed set in the options wins over a drawn one. The generator must be seeded before
    // prepareField, and the log names the seed in use.
    run.seed = o->seed.value_or(MatchRng::drawSeed());
    run.rng.seed(run.seed);
    a.log().info("Match seed " + std::to_string(run.seed));
    prepareField();
}

// Tries once a frame until the own player's name is known and the network accepts the report. The
// attempt comes before the time check, so at least one is made whatever the limit.
engine::Task Cmgr::reportHostLoaded() {
    const double since = app().clock().time();
    while (true) {
        MatchNetwork* net = network();
        if (net != nullptr && gs.me && !gs.me->empty() && net->setPlayerLoaded(*gs.me)) {
            co_return;
        }
        if (app().clock().time() - since > run.networkWaitLimit) {
            app().log().error("The host's own match player never came: its field is not "
                              "reported in place");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Asks the host for the field, repeating each frame until the request can be sent through the own
// match player or networkWaitLimit has passed. It ends with the request; the field itself is taken
// in by SynSym.
engine::Task Cmgr::SynCmdWait() {
    const double since = app().clock().time();
    while (true) {
        MatchNetwork* net = network();
        if (net != nullptr && gs.me && net->sendSynSym(*gs.me)) {
            co_return;
        }
        if (app().clock().time() - since > run.networkWaitLimit) {
            app().log().error("No own match player to ask the host for the field through");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Takes over the host's field on a client. The bytes are held by value because a coroutine can
// outlive its caller's data.
engine::Task Cmgr::SynSym(std::vector<std::uint8_t> b) {
    MatchNetwork* net = network();
    if (net == nullptr || !net->isClient()) {
        // The host has the field it made; only its own player's flag is left to set.
        getStat();
        app().log().error(gs.me.value_or("") + "*****");
        co_await reportHostLoaded();
        co_return;
    }
    std::optional<GameState> got = net->deserialize(b);
    app().log().info("RpcSynSym<-------");
    // The whole answer is checked before gs is touched, so a refused field leaves the state as it
    // was. The size must equal the one the dice were placed for, and the two optional parts must
    // be present because they are moved into gs below.
    if (!got || got->sz != gs.sz || !got->sym || !got->isBack) {
        app().log().errorf("The host's field cannot be used (size {}, {} here)", got ? got->sz : 0,
                           gs.sz);
        co_return;
    }
    GameState& r = *got;
    gs.sym = std::move(r.sym);
    gs.isBack = std::move(r.isBack);
    gs.angles = std::move(r.angles);
    // Both limits turn 0 into -1, meaning no limit; other values pass unchanged, so 300 stays 300.
    gs.t_lim = r.t_lim == 0 ? -1.0f : r.t_lim;
    gs.errlim = r.errlim == 0 ? -1 : r.errlim;
    gs.mcam_vec = r.mcam_vec;
    gs.fld_vec = r.fld_vec;
    gs.smcam_vec = r.smcam_vec;
    // The host's hash is kept as it is: addAchievements looks the match up by it, as a hash of the
    // paths changes once they carry their finders.
    gs.md5 = r.md5;
    turnDice();
    gs.allow_hints = r.allow_hints;
    gs.dir = r.dir;
    gs.play_time = r.play_time;
    for (Path& p : r.lst) {
        gs.lst.push_back(std::move(p));
    }
    // Comes after the paths are in the list, whose length is the total shown beside the found
    // words.
    getStat();
    if (gs.me) {
        // Sent last, so the host hears of this player only when the field is in place. The pointer
        // fetched at the top is still good, as nothing has waited in between.
        net->sendPlayerReady(*gs.me);
    }
    co_await engine::NextFrame{};
}

// Finds the own row by name among the players present. The result is empty in single player,
// before the name is known, or while the network does not list the player, so callers need a
// fallback.
std::optional<MatchPlayerFigures> Cmgr::localFigures() const {
    MatchNetwork* net = network();
    if (net == nullptr || !gs.me) {
        return std::nullopt;
    }
    for (const MatchPlayerFigures& p : net->players()) {
        if (p.name == *gs.me) {
            return p;
        }
    }
    return std::nullopt;
}

// The place is the first position of the score in descending order, so equal scores share the
// better place: among 50, 40, 40 and 10, a 40 is second and the 10 is fourth. A score that is not
// in the list gives 1.
std::int32_t Cmgr::standingsPlace(std::int32_t score) const {
    std::vector<std::int32_t> scores;
    // The palette flag does not matter here, since only the scores are read.
    for (const Standing& s : standingsOf(network(), uFin, false)) {
        scores.push_back(s.sc);
    }
    std::sort(scores.begin(), scores.end(), std::greater<>());
    const auto it = std::find(scores.begin(), scores.end(), score);
    return it == scores.end() ? 1 : static_cast<std::int32_t>(it - scores.begin()) + 1;
}

// Shows the figures of sel_player, who may be someone other than the local player. The score and
// list set first are defaults, overwritten once that player is found in the standings.
void Cmgr::getStatMultiplayer() {
    setText("score", "SCORE\n" + std::to_string(gs.score));
    setText("wcontent", "");
    const std::vector<Standing> all =
        standingsOf(network(), uFin, colourBlindPalette(app().prefs()));
    const auto shown = std::find_if(all.begin(), all.end(),
                                    [&](const Standing& s) { return s.name == sel_player; });
    const std::string words = " / " + std::to_string(gs.lst.size());
    // The limit is shown only from 1 upwards: two errors read 2 / 5 with a limit of 5, and just 2
    // without one.
    const std::string limit = gs.errlim >= 1 ? " / " + std::to_string(gs.errlim) : "";
    // The selected player may be missing, for instance while the network lists nobody yet. The
    // display then falls back to place 1 and no found words, and the word list stays cleared.
    if (shown == all.end()) {
        setText("wc", "0" + words);
        setText("hc", "0");
        std::int32_t mine = 0;
        if (auto f = localFigures()) {
            mine = f->ec;
        }
        setText("ec", gs.errlim < 1 ? "0" : std::to_string(mine) + limit);
        setText("pretend_pos", "1");
        return;
    }
    setText("cur_player_cap", coloured(shown->colour, sel_player));
    setText("wc", std::to_string(shown->wc) + words);
    setText("hc", std::to_string(shown->hc));
    setText("score", "SCORE\n" + std::to_string(shown->sc));
    setText("ec", std::to_string(shown->ec) + limit);
    setText("pretend_pos", std::to_string(standingsPlace(shown->sc)));
    showPlayersWords(shown->colour);
}

void Cmgr::showPlayersWords(const glm::vec4& colour) {
    const std::string list = foundWordsOf(gs, sel_player, colour);
    setText("wcontent", list);
    // One line break per word makes their count the list's height in lines; true scrolls to the
    // newest word.
    fitFoundList(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')), true);
}

// Moves the display to the next or previous entry of the standings. If the selected player is no
// longer listed, nothing changes.
void Cmgr::playerInfo(bool nxt) {
    app().log().error(std::to_string(uFin.size()) + "  ufin ");
    const std::vector<Standing> all =
        standingsOf(network(), uFin, colourBlindPalette(app().prefs()));
    const auto at = std::find_if(all.begin(), all.end(),
                                 [&](const Standing& s) { return s.name == sel_player; });
    if (at == all.end()) {
        return;
    }
    // Present players first, then the rows of those who left; both ends wrap round.
    const auto n = static_cast<long>(all.size());
    const long i = at - all.begin();
    // Adding n keeps the remainder from going negative. With three entries, one step back from 0
    // gives (0 - 1 + 3) % 3 = 2, and one step on from 2 gives 0.
    const Standing& next = all[static_cast<std::size_t>((i + (nxt ? 1 : -1) + n) % n)];
    // Must change before the calls below, because getStat and showPlayersWords both pick their
    // player by sel_player.
    sel_player = next.name;
    const std::string limit = gs.errlim >= 1 ? " / " + std::to_string(gs.errlim) : "";
    setText("score", coloured(next.colour, "SCORE\n" + std::to_string(next.sc)));
    setText("cur_player_cap", coloured(next.colour, sel_player));
    setText("wc", std::to_string(next.wc) + " / " + std::to_string(gs.lst.size()));
    setText("hc", std::to_string(next.hc));
    setText("ec", std::to_string(next.ec) + limit);
    if (next.present) {
        getStat(); // lists the player's words too
    } else {
        showPlayersWords(next.colour);
    }
}

// Ends the match without a record when the host is lost: a notice for two seconds, then the menu.
engine::Task Cmgr::leaveTerminated() {
    // Set before the first wait, because update tests these flags each frame and would otherwise
    // start this task again. run.ended also makes a pending verdict lapse and addAchievements
    // return at once.
    run.ended = true;
    run.leaving = true;
    isPlay = false;
    mcr->setRot(true);
    app().log().warning("The host is gone: the match ends here");
    if (svpanel != nullptr) {
        svpanel->setActive(true);
    }
    // The panel also serves questions that need an answer; this notice takes none, so its buttons
    // are hidden.
    for (const char* name : {"save_im", "save_ok_btn", "save_no_btn"}) {
        setActive(name, false);
    }
    setText("load_bar_text", "Terminated by server!");
    if (engine::GameObject* caption = object("load_bar_text")) {
        caption->transform().setLocalScale({1, 1, 1});
    }
    co_await engine::Seconds{2.0};
    // The dictionary is closed only now, just before the task that leads to the menu starts.
    closeDictionary();
    startTask(LMMenu());
}

} // namespace lexidice
