// Judging traced words, scoring them, hints and the figures they change, on a real field.
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_app.h"
#include "recording_cube_view.h"

#include <gtest/gtest.h>
#include <limits>

using lexidice::Cmgr;
using lexidice::Path;
using match_test::RecordingCubeView;
using match_test::trace;
using testing_support::GameApp;

namespace {

// Tests reach judging by two roads: confirm runs the judging task directly and returns its
// verdict, while trace and enter_btn go the player's way through a bound recording view. The
// verdicts seen here are 1 for a laid word, F for the last one, 2 for an extra word and 0 for an
// error. c is null until startMatch has succeeded, so each test calls that first.
class Judge : public testing::Test {
protected:
    // The extra settings are appended as they stand, so they must begin with a comma, as in
    // ",errors=3".
    void startMatch(const std::string& extra = "") {
        ASSERT_TRUE(m.startQuickMatch("size=4,density=0.15,hints=on,seed=7,name=anna" + extra));
        c = &m.loadedCmgr();
    }
    char16_t confirm(const std::string& w) {
        std::vector<std::int16_t> x(w.size()), y(w.size());
        // The cells are made up: a six-letter word gets columns 0, 1, 2, 3, 0, 1, all in row 0.
        // They only need to match the word's length and stay inside the field of four.
        for (std::size_t i = 0; i < w.size(); ++i) {
            x[i] = static_cast<std::int16_t>(i % 4);
        }
        // Starts as the number 0, not the character u'0', so a confirm that judges nothing can be
        // told from an error.
        char16_t v = 0;
        m.runTask(c->wordConfirm(w, "ANNA", x, y, v));
        return v;
    }
    /// A word of the dictionary that is not laid on this field.
    std::string extraWord() {
        // A confirmed extra word joins the same list, so a later call would pick another one; a
        // test that needs the word again keeps it in a variable.
        for (const char* w : {"HOUSE", "TABLE", "GARDEN", "WINDOW"}) {
            const bool laid = std::any_of(c->gs.lst.begin(), c->gs.lst.end(),
                                          [&](const Path& p) { return p.word == w; });
            if (!laid) {
                return w;
            }
        }
        return "PLANET";
    }
    // Returns copies, which stay as they were when judging appends to the list.
    std::vector<std::string> laidWords() {
        std::vector<std::string> out;
        for (const Path& p : c->gs.lst) {
            out.push_back(p.word.value_or(""));
        }
        return out;
    }
    GameApp m;
    Cmgr* c = nullptr;
};

TEST_F(Judge, LaidWordsThenTheLastWinsWithItsPointsAdded) {
    startMatch();
    const auto words = laidWords();
    // With at least two words both verdicts occur: three words, for example, give 1, 1, F.
    ASSERT_GE(words.size(), 2u);
    std::int32_t expected = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char16_t v = confirm(words[i]);
        EXPECT_EQ(v, i + 1 == words.size() ? u'F' : u'1') << words[i];
        // changeScore returns points as well as changing the score, so the total must equal the
        // sum of what it returned.
        expected += c->changeScore("DEFAULT", v, words[i]);
    }
    EXPECT_EQ(c->gs.score, expected);
    EXPECT_EQ(m.text("score"), "SCORE\n" + std::to_string(expected));
    EXPECT_TRUE(c->isWin);
    EXPECT_TRUE(c->run.ended);
    EXPECT_FALSE(c->isPlay);
}

TEST_F(Judge, ExtraWordThenTracingItAgainOnlyClearsTheTrace) {
    startMatch();
    const std::string w = extraWord();
    EXPECT_EQ(confirm(w), u'2');
    EXPECT_EQ(c->gs.extrascnt, 1);
    // This reference points into the list and would dangle if the list grew, so it is read before
    // anything more is traced.
    const Path& p = c->gs.lst.back();
    EXPECT_TRUE(p.isExtra);
    EXPECT_TRUE(p.isSeen);
    EXPECT_EQ(p.user, "ANNA");
    EXPECT_EQ(p.x.size(), w.size());
    const std::size_t before = c->gs.lst.size();
    RecordingCubeView& view = RecordingCubeView::bindTo(*c);
    trace(*c, w);
    c->enter_btn();
    // The repeated word is settled at once: the trace is cleared, no judging starts and the list
    // gets no second entry.
    EXPECT_EQ(view.deselects, 1);
    EXPECT_FALSE(c->run.judging);
    EXPECT_EQ(c->gs.lst.size(), before);
}

TEST_F(Judge, ErrorLimitOfThreeEndsTheMatchLost) {
    startMatch(",errors=3");
    EXPECT_EQ(m.text("ec"), "0 / 3");
    for (int i = 1; i <= 3; ++i) {
        // Checked before each error, so the match must end exactly at the third, not sooner.
        EXPECT_FALSE(c->run.ended);
        EXPECT_EQ(confirm("QXZQ"), u'0');
        EXPECT_EQ(c->gs.errcnt, i);
    }
    EXPECT_EQ(m.text("ec"), "3 / 3");
    EXPECT_TRUE(c->run.ended);
    EXPECT_FALSE(c->isWin);
}

TEST_F(Judge, WithoutALimitErrorsNeverEndIt) {
    startMatch();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(confirm("ZZQXJ"), u'0');
    }
    // Without a limit the text is the bare count, with no slash and second number.
    EXPECT_EQ(m.text("ec"), "5");
    EXPECT_FALSE(c->run.ended);
}

TEST_F(Judge, ConfirmWaitsForTheDictionaryAndIgnoresConfirmsMeanwhile) {
    startMatch();
    RecordingCubeView& view = RecordingCubeView::bindTo(*c);
    // One cell for each of the four letters traced below, along the first row.
    view.x = {0, 1, 2, 3};
    view.y = {0, 0, 0, 0};
    trace(*c, "QXZQ");
    c->enter_btn();
    // The press only starts the lookup; the verdict and the error count come in a later frame.
    EXPECT_TRUE(c->run.judging);
    EXPECT_EQ(c->gs.errcnt, 0); // no verdict before the answer
    // This press falls while the first is still being judged. If it were queued or judged too, the
    // count at the end would be 2.
    c->enter_btn();
    ASSERT_TRUE(m.runUntil([&] { return !c->run.judging; }, 10.0));
    // Two more frames give a second verdict, had one been started, the chance to show.
    testing_support::runFrames(m.app(), 2);
    EXPECT_EQ(c->gs.errcnt, 1);
}

TEST_F(Judge, HintsOneAtATimeUntilNoneIsLeft) {
    startMatch();
    const auto words = laidWords();
    c->hint_on();
    EXPECT_EQ(m.text("hint_cp"), "Hint:<" + words[0] + ">");
    EXPECT_FALSE(c->gs.isHintable);
    c->hint_on(); // a second press only logs the flags
    EXPECT_EQ(c->gs.hintcnt, 1);
    EXPECT_EQ(c->gs.hint_word, words[0]);
    // Finding the hinted word is what makes the next hint available.
    confirm(words[0]);
    EXPECT_TRUE(c->gs.isHintable);
    // Marked by hand from the second word on, because confirming them all would win and end the
    // match before the last hint.
    for (std::size_t i = 1; i < words.size(); ++i) {
        c->gs.lst[i].isSeen = true;
    }
    c->hint_on();
    // The press that finds no word left still counts as a hint.
    EXPECT_EQ(c->gs.hintcnt, 2);
    EXPECT_EQ(m.text("hint_cp"), "All available hints are used.");
    // The button is expected to be inactive, so the lookup has to include inactive objects.
    EXPECT_FALSE(m.app().world().findIncludingInactive("hint_btn")->activeSelf());
}

TEST_F(Judge, CountersAtTheirLargestStayThere) {
    startMatch();
    // One more increment would overflow a signed integer, which is undefined in C++, so the
    // counters must stop here. No error limit is set, so the huge error count does not end the
    // match.
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    c->gs.hintcnt = most;
    c->gs.errcnt = most;
    c->gs.extrascnt = most;
    c->hint_on();
    EXPECT_EQ(c->gs.hintcnt, most);
    EXPECT_EQ(confirm("QQQQ"), u'0');
    EXPECT_EQ(c->gs.errcnt, most);
    EXPECT_EQ(confirm(extraWord()), u'2');
    EXPECT_EQ(c->gs.extrascnt, most);
}

TEST_F(Judge, NoHintWhilePaused) {
    startMatch();
    c->play_pause();
    c->hint_on();
    // A refused press must cost nothing: the count stays and the hint remains available for after
    // the pause.
    EXPECT_EQ(c->gs.hintcnt, 0);
    EXPECT_TRUE(c->gs.isHintable);
    EXPECT_EQ(m.text("hint_cp"), "");
    c->play_pause();
    c->hint_on();
    EXPECT_EQ(c->gs.hintcnt, 1);
}

TEST_F(Judge, DuringTheEndBannerNothingIsJudgedScoredOrHinted) {
    startMatch(",errors=1");
    RecordingCubeView& view = RecordingCubeView::bindTo(*c);
    // Six cells, enough for the longest word extraWord can return: four in the first row and two
    // in the second.
    view.x = {0, 1, 2, 3, 0, 1};
    view.y = {0, 0, 0, 0, 1, 1};
    EXPECT_EQ(confirm("QXZQ"), u'0');
    ASSERT_TRUE(c->run.ended);
    // A full copy, so that later changes to the live state can be measured against it.
    const lexidice::GameState atEnd = c->gs;
    const auto words = laidWords();
    for (const std::string& w : {words[0], extraWord()}) {
        trace(*c, w);
        c->enter_btn();
        // Judging through the button takes several frames, so a lookup started by mistake gets
        // time to change something.
        testing_support::runFrames(m.app(), 5);
    }
    c->hint_on();
    // The number 0 means no verdict was given; u'0' would mean the word was judged and found
    // wrong.
    EXPECT_EQ(confirm(words[1]), 0);
    // Called directly with a paying verdict, to show that scoring itself is closed after the end
    // and does not rely on the judging being refused.
    c->changeScore("DEFAULT", u'1', words[1]);
    EXPECT_EQ(c->gs.score, atEnd.score);
    EXPECT_EQ(c->gs.lst.size(), atEnd.lst.size());
    EXPECT_EQ(c->gs.hintcnt, atEnd.hintcnt);
    EXPECT_EQ(c->gs.errcnt, 1);
    for (const Path& p : c->gs.lst) {
        EXPECT_FALSE(p.isSeen) << *p.word;
    }
    EXPECT_FALSE(c->isWin);
}

TEST_F(Judge, FiguresAfterOneExtraWordBesideThreeLaidOnes) {
    startMatch();
    // Cut to three unseen words so the figures are known: the extra word joins them, giving one
    // found of four.
    c->gs.lst.resize(3);
    for (Path& p : c->gs.lst) {
        p.isSeen = false;
    }
    const std::string w = extraWord();
    confirm(w);
    EXPECT_EQ(m.text("wc"), "1 / 4");
    EXPECT_EQ(m.text("wcontent"), "<color=yellow>" + w + "</color>\n");
    EXPECT_EQ(m.text("hc"), "0");
    // The list is one line tall, hanging from the top of its frame.
    auto* rt =
        m.app().world().findIncludingInactive("wcontent")->getComponent<engine::RectTransform>();
    auto* frame =
        m.app().world().findIncludingInactive("wframe")->getComponent<engine::RectTransform>();
    const float fontSize = static_cast<float>(
        m.app().world().findIncludingInactive("wcontent")->getComponent<engine::Text>()->fontSize);
    // A line takes 1.25 times the font size, so a size of 20 would make the list 25 tall.
    EXPECT_NEAR(rt->screenRect().size.y, 1.25f * fontSize, 0.01f);
    EXPECT_NEAR(rt->screenRect().max().y, frame->screenRect().max().y, 0.01f);
}

} // namespace
