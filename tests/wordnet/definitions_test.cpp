// Definitions from the WordNet database that scripts/install-deps installs.
#include "wordnet/definitions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lexidice::wordnet::Definitions;

namespace {

struct Known {
    const char* word;
    const char* part; ///< a piece of the expected gloss
};

TEST(Definitions, GivesTheFirstSenseOfKnownWordsAndTheirInflections) {
    Definitions d;
    ASSERT_TRUE(d.available()) << "WordNet's database is missing: run scripts/install-deps";
    const Known words[] = {
        {"DOG", "genus Canis"},  // upper case, as the field spells it
        {"dogs", "genus Canis"}, // a plural finds its noun
        {"RAN", "move fast"},    // an irregular verb form finds its verb
        {"quickly", "with rapid movements"},
        {"GREENER", "between blue and yellow"}, // a comparative finds its adjective
    };
    for (const Known& k : words) {
        const auto gloss = d.define(k.word);
        ASSERT_TRUE(gloss.has_value()) << k.word;
        EXPECT_NE(gloss->find(k.part), std::string::npos) << k.word << ": " << *gloss;
        // Examples and the enclosing parentheses are left out.
        EXPECT_EQ(gloss->find("\""), std::string::npos) << *gloss;
        EXPECT_NE(gloss->front(), '(') << *gloss;
    }
}

TEST(Definitions, KnowsNoMadeUpWord) {
    Definitions d;
    EXPECT_FALSE(d.define("QZXVWORD").has_value());
    EXPECT_FALSE(d.define("").has_value());
}

TEST(Definitions, MissingDatabaseTellsOnceAndAnswersNone) {
    std::vector<std::string> told;
    Definitions d(std::filesystem::path(testing::TempDir()) / "no-wordnet-here",
                  [&](const std::string& line) { told.push_back(line); });
    EXPECT_FALSE(d.define("DOG").has_value());
    EXPECT_FALSE(d.define("CAT").has_value());
    EXPECT_FALSE(d.available());
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("no WordNet database"), std::string::npos) << told[0];
}

} // namespace
