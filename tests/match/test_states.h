// Match states for the stream tests: fresh, mid-match, and sized fields with or without the
// preview and the angles.
#pragma once

#include "match/game_state.h"

#include <string>

namespace statetest {

using lexidice::GameState;
using lexidice::MdArray;
using lexidice::Path;

/// Preview sizes (RGB24, level 0 then each half-size level down to 1 x 1) of a 1280 x 720
/// screen, 320 x 216 at level 0, and of a 1080 x 1920 screen, 270 x 576 (466560 bytes) at level 0.
inline constexpr std::size_t kPreview1280x720 = 276414;
inline constexpr std::size_t kPreview1080x1920 = 621573;

/// A laid word along row `row` of face `face`, starting at column 0.
inline Path laidWord(const std::string& word, int row, int face, int sz) {
    Path p(static_cast<int>(word.size()));
    p.word = word;
    p.face = static_cast<std::int16_t>(face);
    for (std::size_t i = 0; i < word.size(); ++i) {
        p.Add(static_cast<int>(i) % sz, row);
    }
    return p;
}

/// A state of an N × N field with letters, turns, laid words (some found), optionally a preview
/// of `previewBytes` bytes and the dice angles.
inline GameState fieldState(int n, bool withAngles, std::size_t previewBytes = 0) {
    GameState gs;
    const auto un = static_cast<std::size_t>(n);
    gs.version = std::string(lexidice::kStateVersion);
    gs.me = "ANNA";
    gs.sz = n;
    gs.md5 = "0123456789abcdef0123456789abcdef";
    gs.dir = lexidice::kDirDiagonal;
    gs.errlim = 5;
    gs.t_lim = 10.0f;
    gs.play_time = 123.456;
    gs.allow_hints = true;
    gs.isHintable = true;
    gs.isBack = MdArray<bool, 2>({un, un});
    gs.sym = MdArray<char16_t, 3>({un, un, 6});
    for (std::size_t x = 0; x < un; ++x) {
        for (std::size_t y = 0; y < un; ++y) {
            (*gs.isBack)(y, x) = (x + 2 * y) % 3 == 0;
            for (std::size_t f = 0; f < 6; ++f) {
                (*gs.sym)(x, y, f) = static_cast<char16_t>(u'A' + (x * 7 + y * 3 + f * 5) % 26);
            }
        }
    }
    const char* words[] = {"CAT", "DOG", "EMU", "GNU", "YAK", "OWL"};
    for (int i = 0; i < 6; ++i) {
        gs.lst.push_back(laidWord(words[i], i % n, i + 1, n));
    }
    gs.lst[1].isSeen = true;
    gs.lst[4].isSeen = true;
    if (previewBytes > 0) {
        gs.preview = std::vector<std::uint8_t>(previewBytes);
        for (std::size_t i = 0; i < gs.preview->size(); ++i) {
            (*gs.preview)[i] = static_cast<std::uint8_t>(i * 31 + i / 977);
        }
    }
    if (withAngles) {
        gs.angles = MdArray<glm::vec3, 3>({un, un, 7});
        for (std::size_t i = 0; i < un; ++i) {
            for (std::size_t j = 0; j < un; ++j) {
                for (std::size_t k = 0; k < 7; ++k) {
                    (*gs.angles)(i, j, k) = glm::vec3(90.0f * static_cast<float>(k % 4),
                                                      180.0f * static_cast<float>((i + j) % 2),
                                                      0.5f * static_cast<float>(k));
                }
            }
        }
    }
    gs.mcam_vec = {0.0f, 1.5f, -9.0f};
    gs.smcam_vec = {0.0f, 20.25f, 19.0f};
    gs.fld_vec = {-1.0f, 0.0f, 2.0f};
    gs.loaded = false;
    return gs;
}

/// Mid-match: words found, two extra words found by the player, a hint given.
inline GameState midMatchState() {
    GameState gs = fieldState(5, true, kPreview1280x720);
    gs.score = 140;
    gs.hintcnt = 2;
    gs.extrascnt = 2;
    gs.errcnt = 3;
    gs.isHintable = false;
    gs.hint_word = "GNU";
    Path extra = laidWord("TEA", 2, 0, 5);
    extra.isExtra = true;
    extra.isSeen = true;
    extra.user = "ANNA";
    gs.lst.push_back(extra);
    Path second = laidWord("ANNA", 3, 0, 5); // the player's own name as a word: one shared string
    second.isExtra = true;
    second.isSeen = true;
    second.user = "ANNA";
    gs.lst.push_back(second);
    return gs;
}

} // namespace statetest
