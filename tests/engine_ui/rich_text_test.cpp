// Rich-text marks read into runs.
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace ui_test {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kYellow{1, 1, 0, 1};
// The colour name green reads as 128 of 255, about 0.502, and not as full green, which is written
// #00FF00.
const glm::vec4 kGreen{0, 128 / 255.0f, 0, 1};

// Builds an expected run. Leaving out the colour gives an empty optional, meaning that no mark set
// one, and the test tells this apart from any colour that was set.
TextRun run(std::string text, std::optional<glm::vec4> color = std::nullopt, bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    r.bold = bold;
    return r;
}

// The runs are listed in reading order; an empty list means that the text yields no run at all, as
// for the empty string.
struct Case {
    const char* text;
    std::vector<TextRun> runs;
};

class RichText : public ::testing::TestWithParam<Case> {};

TEST_P(RichText, ReadsRuns) {
    const std::vector<TextRun> got = parseRichText(GetParam().text);
    // Both lists are indexed by the same i below, so a difference in length has to end the test
    // here.
    ASSERT_EQ(got.size(), GetParam().runs.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, GetParam().runs[i].text);
        EXPECT_EQ(got[i].bold, GetParam().runs[i].bold);
        // Fatal as well, because the loop below dereferences both optionals once the parsed one
        // holds a colour.
        ASSERT_EQ(got[i].color.has_value(), GetParam().runs[i].color.has_value());
        if (got[i].color) {
            for (int c = 0; c < 4; ++c) {
                // The tolerance absorbs float rounding only: one step of an 8-bit channel is
                // 1/255, about 0.0039, and would still fail.
                EXPECT_NEAR((*got[i].color)[c], (*GetParam().runs[i].color)[c], 1e-6f);
            }
        }
    }
}

// Each change of style starts a new run, and closing a mark brings back the style around it. In
// the nested case rb is bold and keeps the outer red, y takes the inner yellow, and the last r is
// red again.
INSTANTIATE_TEST_SUITE_P(
    Marks, RichText,
    ::testing::Values(
        Case{"plain", {run("plain")}}, Case{"<color=#FF0000>ANNA</color>", {run("ANNA", kRed)}},
        Case{"<color=#ff000080>x</color>", {run("x", glm::vec4(1, 0, 0, 128 / 255.0f))}},
        // Short forms: each digit stands for itself twice.
        Case{"<color='#2FF'>00:00:37</color>",
             {run("00:00:37", glm::vec4(0x22 / 255.0f, 1, 1, 1))}},
        Case{"<color=#abc>x</color>",
             {run("x", glm::vec4(0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1))}},
        Case{"<color=#F008>x</color>", {run("x", glm::vec4(1, 0, 0, 0x88 / 255.0f))}},
        Case{"SCORE\n<color=yellow>WORD</color>\n",
             {run("SCORE\n"), run("WORD", kYellow), run("\n")}},
        Case{"<color='green'>ok</color>", {run("ok", kGreen)}},
        Case{"<color=\"red\">ok</color>", {run("ok", kRed)}},
        Case{"a<b>b</b>c", {run("a"), run("b", std::nullopt, true), run("c")}},
        Case{"<color=red>r<b>rb</b><color=yellow>y</color>r</color>",
             {run("r", kRed), run("rb", kRed, true), run("y", kYellow), run("r", kRed)}},
        // Unclosed, stray and unknown marks stay as the text they are.
        Case{"<color=red>open", {run("<color=red>open")}}, Case{"<b>bold", {run("<b>bold")}},
        Case{"x</b>", {run("x</b>")}}, Case{"<u>u</u>", {run("<u>u</u>")}},
        Case{"<color=#12>x</color>", {run("<color=#12>x</color>")}},
        Case{"<color=#12345>x</color>", {run("<color=#12345>x</color>")}},
        Case{"<color=#1234567>x</color>", {run("<color=#1234567>x</color>")}},
        Case{"<color=#GGG>x</color>", {run("<color=#GGG>x</color>")}},
        Case{"<color=#-FF>x</color>", {run("<color=#-FF>x</color>")}},
        Case{"<color=nocolor>x</color>", {run("<color=nocolor>x</color>")}},
        Case{"1 < 2 <b>and</b> 3 > 2",
             {run("1 < 2 "), run("and", std::nullopt, true), run(" 3 > 2")}},
        // A mark left open inside a closed one is text inside the closed one's style.
        Case{"<color=red><b>x</color>", {run("<b>x", kRed)}}, Case{"", {}}));

// An unclosed mark counts as text here too, so the last <b> survives while the closed colour marks
// go.
TEST(RichTextPlain, DropsOnlyTheMarks) {
    EXPECT_EQ(plainText("<color=#00FF00>ANNA</color> 40 <b>x"), "ANNA 40 <b>x");
}

} // namespace
} // namespace ui_test
