// The state as the headless driver shows it.
#include "match/state_json.h"
#include "test_states.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

using namespace lexidice;
using nlohmann::json;

// Four characters decode to three bytes. EVP_DecodeBlock counts padding as zero bytes, so one byte
// is taken off for each '='. "QQ==" decodes to 3 bytes, less 2, which leaves the single byte "A".
std::vector<std::uint8_t> fromBase64(const std::string& text) {
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    out.resize(static_cast<std::size_t>(n) - std::count(text.begin(), text.end(), '='));
    return out;
}

TEST(StateJson, EveryFieldUnderItsOwnName) {
    const json j = stateToJson(statetest::midMatchState());
    for (const char* name :
         {"md5",        "version",   "me",      "rule",     "score",       "sz",
          "hintcnt",    "extrascnt", "errcnt",  "errlim",   "allow_hints", "isHintable",
          "guessedAll", "hint_word", "dir",     "isBack",   "play_time",   "t_lim",
          "lst",        "sym",       "preview", "mcam_vec", "smcam_vec",   "fld_vec",
          "angles",     "loaded"}) {
        EXPECT_TRUE(j.contains(name)) << name;
    }
    // The loop proves that each name is there; the count proves that there is nothing else.
    EXPECT_EQ(j.size(), 26u);
    EXPECT_EQ(j["me"], "ANNA");
    EXPECT_EQ(j["hint_word"], "GNU");
    EXPECT_EQ(j["sz"], 5);
    EXPECT_EQ(j["mcam_vec"], json::array({0.0, 1.5, -9.0}));
}

TEST(StateJson, ArraysIndexedAsTheStateIndexesThem) {
    // The values sit at positions that are not symmetric, and isBack gets opposite values at (0,
    // 2) and (2, 0), so output with column and row swapped would fail.
    GameState gs = statetest::fieldState(3, true, 765);
    (*gs.sym)(2, 0, 4) = u'Q';
    (*gs.isBack)(0, 2) = true;
    (*gs.isBack)(2, 0) = false;
    (*gs.angles)(1, 2, 6) = {10.0f, 20.0f, 30.0f};
    const json j = stateToJson(gs);
    EXPECT_EQ(j["sym"][2][0][4], "Q");
    EXPECT_EQ(j["sym"].size(), 3u);
    // The innermost array runs over the six faces; angles holds a seventh entry, read below at
    // index 6.
    EXPECT_EQ(j["sym"][0][0].size(), 6u);
    EXPECT_EQ(j["isBack"][0][2], true);
    EXPECT_EQ(j["isBack"][2][0], false);
    EXPECT_EQ(j["angles"][1][2][6], json::array({10.0, 20.0, 30.0}));
    // The preview is one Base64 string, not an array of numbers, so it is decoded before it is
    // compared.
    EXPECT_EQ(fromBase64(j["preview"].get<std::string>()), *gs.preview);
}

TEST(StateJson, PathsWithAllTheirFields) {
    const json lst = stateToJson(statetest::midMatchState())["lst"];
    // Entry 6 is the extra word that ANNA found; entry 0 has no finder.
    ASSERT_EQ(lst.size(), 8u);
    const json& extra = lst[6];
    EXPECT_EQ(extra["word"], "TEA");
    EXPECT_EQ(extra["x"], json::array({0, 1, 2}));
    EXPECT_EQ(extra["y"], json::array({2, 2, 2}));
    EXPECT_EQ(extra["face"], 0);
    EXPECT_EQ(extra["user"], "ANNA");
    EXPECT_EQ(extra["isExtra"], true);
    EXPECT_EQ(extra["isSeen"], true);
    EXPECT_EQ(extra["ptr"], 3);
    // A path without a finder shows null, which keeps it apart from a finder with an empty name.
    EXPECT_TRUE(lst[0]["user"].is_null());
}

// Members that hold nothing become null but keep their keys, while the list of paths becomes an
// empty array, so a reader can loop over it without a check.
TEST(StateJson, NullsForAFreshState) {
    const json j = stateToJson(GameState{});
    EXPECT_TRUE(j["md5"].is_null());
    EXPECT_TRUE(j["isBack"].is_null());
    EXPECT_TRUE(j["sym"].is_null());
    EXPECT_TRUE(j["preview"].is_null());
    EXPECT_TRUE(j["angles"].is_null());
    EXPECT_EQ(j["lst"], json::array());
    EXPECT_EQ(j["rule"], "DEFAULT");
    EXPECT_EQ(j["dir"], 15);
    EXPECT_NO_THROW((void)j.dump());
}

} // namespace
