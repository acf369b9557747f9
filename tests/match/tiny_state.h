// The smallest state with every kind of member: a 1 x 1 field, one laid word that the player
// has found, the player's name equal to that word.
#pragma once

#include "match/game_state.h"

namespace statetest {

inline lexidice::GameState tinyState() {
    lexidice::GameState gs;
    gs.version = "20.09.18";
    gs.me = "A";
    gs.score = 7;
    gs.sz = 1;
    gs.errcnt = 1;
    gs.errlim = -1;
    gs.allow_hints = true;
    gs.isHintable = true;
    gs.hint_word = "";
    gs.isBack = lexidice::MdArray<bool, 2>({1, 1}, true);
    gs.play_time = 1.5;
    gs.t_lim = -1.0f;
    lexidice::Path word(1);
    word.word.emplace("A");
    word.face = 1;
    word.isSeen = true;
    word.Add(0, 0);
    gs.lst.push_back(word);
    gs.sym = lexidice::MdArray<char16_t, 3>(
        {1, 1, 6}, std::vector<char16_t>{u'A', u'B', u'C', u'D', u'E', u'F'});
    gs.mcam_vec = {0.0f, 1.0f, -10.0f};
    gs.fld_vec = {1.0f, 2.0f, 3.0f};
    return gs;
}

} // namespace statetest
