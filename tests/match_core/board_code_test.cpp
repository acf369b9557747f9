// Board codes: what a code holds comes back whole, a mistyped or foreign code is refused, and a
// code played again lays the very same field.
#include "dict_version.h"
#include "engine/services.h"
#include "game_app.h"
#include "match/board_code.h"
#include "match/state_json.h"
#include "setup/quick_match.h"
#include "setup/sp_loader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <variant>

using lexidice::BoardCode;
using lexidice::BoardCodeError;
using testing_support::GameApp;

namespace {

// The values run in the order seed, size, face letters, diagonals, word set, dictionary version.
// The first row holds zeros and small values, the third the largest seed, size, letter count and
// version that still encode; one more in any of these four is refused below. The second row is
// reused as the sample code with version 7.
const BoardCode kBoards[] = {
    {0, 3, 1, false, 0, 0},
    {42, 5, 4, true, 1, 7},
    {lexidice::kBoardCodeSeeds - 1, 12, 255, true, 3, 31},
    {123456789, 8, 10, false, 2, 16},
};

// Decodes a code that must fail and hands back its error. The check is not fatal, so a code that
// decodes after all yields a default error here instead of making std::get throw, and the caller's
// loop goes on to its other codes.
BoardCodeError refusal(const std::string& code, int version) {
    const auto decoded = lexidice::decodeBoardCode(code, version);
    EXPECT_TRUE(std::holds_alternative<BoardCodeError>(decoded)) << code;
    return std::holds_alternative<BoardCodeError>(decoded) ? std::get<BoardCodeError>(decoded)
                                                           : BoardCodeError{};
}

TEST(BoardCode, RoundTripsEveryFieldInTwelveCharacters) {
    for (const BoardCode& b : kBoards) {
        const auto code = lexidice::encodeBoardCode(b);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->size(), lexidice::kBoardCodeLength);
        // These four letters stay out of codes, which lets a typed O or l be read as a digit
        // without doubt.
        EXPECT_EQ(code->find_first_of("ILOU"), std::string::npos) << *code;
        // As the player may type it: grouped, in lower case, with O for 0 and l for 1.
        std::string typed = lexidice::groupedBoardCode(*code);
        for (char& c : typed) {
            // A code character 0 becomes O, 1 becomes l and A becomes a; a separator put in by the
            // grouping passes through unchanged.
            c = c == '0' ? 'O' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
        }
        // The version is handed in as the game's own. Decoding refuses a different one, so a
        // success already proves the stored version and it needs no comparison below.
        const auto decoded = lexidice::decodeBoardCode(typed, b.dictVersion);
        ASSERT_TRUE(std::holds_alternative<BoardCode>(decoded)) << typed;
        const BoardCode& back = std::get<BoardCode>(decoded);
        EXPECT_EQ(back.seed, b.seed);
        EXPECT_EQ(back.size, b.size);
        EXPECT_EQ(back.faceLetters, b.faceLetters);
        EXPECT_EQ(back.diagonals, b.diagonals);
        EXPECT_EQ(back.wordset, b.wordset);
    }
}

// Each line breaks one limit by the smallest step: seeds end at kBoardCodeSeeds - 1, sizes at 12,
// face letters at 255 and versions at 31. Encoding must return nothing rather than wrap the value,
// since 32 cut down to 0 would give a valid code for the wrong dictionary.
TEST(BoardCode, HasNoCodeForValuesItCannotHold) {
    EXPECT_FALSE(lexidice::encodeBoardCode({lexidice::kBoardCodeSeeds, 5, 4, false, 0, 0}));
    EXPECT_FALSE(lexidice::encodeBoardCode({1, 13, 4, false, 0, 0}));
    EXPECT_FALSE(lexidice::encodeBoardCode({1, 5, 256, false, 0, 0}));
    EXPECT_FALSE(lexidice::encodeBoardCode({1, 5, 4, false, 0, 32}));
}

// Tries 12 places with 31 wrong characters each, 372 typos in all. The kind matters as well as the
// refusal: a typo that alters the stored version must still count as mistyped, so the player isn't
// told of another dictionary.
TEST(BoardCode, RefusesEveryOneCharacterTypoAsMistyped) {
    const std::string code = *lexidice::encodeBoardCode(kBoards[1]);
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (std::size_t at = 0; at < code.size(); ++at) {
        for (const char c : alphabet) {
            if (c == code[at]) {
                continue;
            }
            std::string typo = code;
            typo[at] = c;
            EXPECT_EQ(refusal(typo, kBoards[1].dictVersion).kind, BoardCodeError::Kind::Mistyped)
                << typo;
        }
    }
    // In turn: 11 characters, 13 characters, the right length with a letter outside the alphabet,
    // and nothing at all.
    for (const std::string& bad :
         {code.substr(1), code + "0", code.substr(0, 11) + "U", std::string()}) {
        const BoardCodeError e = refusal(bad, kBoards[1].dictVersion);
        EXPECT_EQ(e.kind, BoardCodeError::Kind::Mistyped) << bad;
        EXPECT_NE(e.message.find("mistyped"), std::string::npos);
    }
}

// The code is sound and carries version 7, so reading it as version 8 must pass the typo check and
// fail on the dictionary alone.
TEST(BoardCode, RefusesACodeOfAnotherDictionaryNamingBothVersions) {
    const std::string code = *lexidice::encodeBoardCode(kBoards[1]);
    const BoardCodeError e = refusal(code, 8);
    EXPECT_EQ(e.kind, BoardCodeError::Kind::OtherDictionary);
    EXPECT_NE(e.message.find("another dictionary (version 7; this game has version 8)"),
              std::string::npos)
        << e.message;
}

// A code stores a whole number of letters instead of the density, so the density rebuilt from it
// may differ but must split the counts at the same place. For n = 3 and 0.15, one letter gives 1/9
// = 0.111, below the density, and two give 0.222, above it; the rebuilt value has to fall between
// them too.
TEST(BoardCode, FaceLettersDecideTheDensityTestExactly) {
    for (const int n : {3, 5, 7, 12}) {
        const auto cells = static_cast<float>(n * n);
        for (const float density : {0.05f, 0.15f, 0.1534f, 0.333f, 0.5f, 1.0f}) {
            const int k = lexidice::faceLettersFor(density, n);
            const float back = lexidice::densityFor(k, n);
            // For every count of letters the generator's test answers the same either way.
            for (int letters = 0; letters <= n * n + 1; ++letters) {
                EXPECT_EQ(static_cast<float>(letters) / cells < density,
                          static_cast<float>(letters) / cells < back)
                    << n << " " << density << " " << letters;
            }
        }
    }
}

struct Replay {
    std::string settings;
};

class BoardCodeReplay : public testing::TestWithParam<Replay> {};

// Plays a match from the settings, keeps its code and state, then starts a second match from the
// code. The inner block destroys the first app before the second begins, which is why the code and
// the JSON are held outside it.
TEST_P(BoardCodeReplay, LaysTheSameFieldFromTheCode) {
    std::string code;
    nlohmann::json first;
    {
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch(GetParam().settings, 600.0));
        const auto made = m.loadedCmgr().boardCode();
        ASSERT_TRUE(made.has_value());
        code = *made;
        first = lexidice::stateToJson(m.loadedCmgr().gs);
    }
    // Another data folder, and options the board does not depend on changed.
    GameApp again;
    // Size 4 and density 0.3 contradict the boards under test, none of which has size 4, so the
    // fields match only if the code overrides them.
    ASSERT_TRUE(again.startQuickMatch("size=4,density=0.3,hints=on,errors=3,code=" + code, 600.0));
    const auto state = lexidice::stateToJson(again.loadedCmgr().gs);
    // Just the board's parts are compared, because hints and the error limit differ between the
    // two matches.
    EXPECT_EQ(state["md5"], first["md5"]);
    EXPECT_EQ(state["lst"], first["lst"]);
    EXPECT_EQ(state["sym"], first["sym"]);
    EXPECT_EQ(again.loadedCmgr().boardCode(), code);
}

// The second seed is 2^34 - 1, which does not fit in 32 bits, so that case fails if the seed is
// cut short in the code.
INSTANTIATE_TEST_SUITE_P(
    Settings, BoardCodeReplay,
    testing::Values(Replay{"size=3,density=0.15,seed=3"},
                    Replay{"size=5,density=0.1534,diagonals=on,seed=17179869183"},
                    Replay{"size=6,density=0.3,words=familiar,seed=99"},
                    Replay{"size=8,density=0.2,diagonals=on,words=british,seed=12345"}));

TEST(BoardCodeMatch, ADrawnSeedHasACodeAndASeedBeyondTheCodesNone) {
    {
        GameApp m;
        ASSERT_TRUE(m.startQuickMatch("size=3"));
        EXPECT_TRUE(m.loadedCmgr().boardCode().has_value());
    }
    // kBoardCodeSeeds is the first seed too large for a code. The match must still start; it just
    // has no code to offer.
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=3,seed=" + std::to_string(lexidice::kBoardCodeSeeds)));
    EXPECT_FALSE(m.loadedCmgr().boardCode().has_value());
}

TEST(BoardCodeMatch, PausePanelShowsTheCodeAndCopiesIt) {
    GameApp m;
    ASSERT_TRUE(m.startQuickMatch("size=4,seed=8"));
    const std::string code = *m.loadedCmgr().boardCode();
    m.run(R"({"seconds": 3})");
    m.click("play_btn");
    m.run(R"({"frames": 2})");
    EXPECT_EQ(m.dump("code_cap")["text"], "Board code " + lexidice::groupedBoardCode(code));
    m.click("code_copy_btn");
    // The panel shows the grouped form, while the clipboard gets the plain one.
    EXPECT_EQ(m.app().services().clipboard(), code);
    m.click("play_btn");
    m.run(R"({"frames": 2})");
    // Once play resumes the caption can't be dumped; tryRun is used because a failed command is
    // the expected answer here.
    EXPECT_EQ(m.tryRun(R"({"dump": "code_cap"})")["ok"], false);
}

TEST(BoardCodeQuickMatch, RefusesAMistypedCodeAndAForeignOne) {
    lexidice::SPLoader loader;
    std::string code =
        *lexidice::encodeBoardCode({5, 5, 4, false, 0, lexidice::kDictionaryVersion});
    std::string typo = code;
    // Picks a character that surely differs from the one in place, so the typo is real whatever
    // the code holds.
    typo[3] = typo[3] == 'A' ? 'B' : 'A';
    EXPECT_THROW(lexidice::parseQuickMatch("code=" + typo, loader), lexidice::QuickMatchError);
    // The remainder keeps the neighbouring version inside the range a code can hold: 31 is
    // followed by 0, not by 32, which has no code.
    const std::string foreign =
        *lexidice::encodeBoardCode({5, 5, 4, false, 0, (lexidice::kDictionaryVersion + 1) % 32});
    try {
        lexidice::parseQuickMatch("code=" + foreign, loader);
        ADD_FAILURE() << "a foreign code was taken";
    } catch (const lexidice::QuickMatchError& e) {
        EXPECT_NE(std::string(e.what()).find("another dictionary"), std::string::npos) << e.what();
    }
    // The code's size 5 wins over the size 9 given before it.
    lexidice::parseQuickMatch("size=9,code=" + code, loader);
    EXPECT_EQ(loader.fieldsz, 5);
    EXPECT_EQ(loader.seed, 5U);
}

} // namespace
