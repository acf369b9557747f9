// The word-set dictionaries and the extra-word dictionary built by tools/mkdict from Debian's
// word lists (wamerican-small, wamerican, wamerican-large, wbritish; release 2020.12.07).
#include "answer_recorder.h"

#include <algorithm>
#include <dict_key.h>
#include <gtest/gtest.h>
#include <set>

namespace lexidice::plugin::test {
namespace {

class WordSetDictionaries : public PluginFixture, public ::testing::Test {
protected:
    // Opens a scratch copy, so nothing done through the handle touches the built resource.
    DbHandle openResource(const std::string& stem) {
        const std::filesystem::path copy = file(stem + ".dat");
        copyResource(stem);
        const auto bytes = lexidice::dictKey();
        return open(file(stem + ".dat"), {bytes.begin(), bytes.end()});
    }
    std::filesystem::path copyResource(const std::string& stem) {
        const std::filesystem::path copy = file(stem + ".dat");
        // copy_file() fails on an existing target by default; overwriting lets one test copy the
        // same stem again.
        std::filesystem::copy_file(std::filesystem::path(LEXIDICE_DICT_DIR) / (stem + ".bytes"),
                                   copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    // The set sorts the words, as includes() needs, and drops repeats, so its size counts distinct
    // words. A table name cannot be bound as a value, so it is pasted in; the callers pass only
    // fixed names.
    std::set<std::string> words(const DbHandle& db, const char* table = "WORDS") {
        const auto all = column(db, std::string("SELECT word FROM ") + table);
        return {all.begin(), all.end()};
    }
};

bool includes(const std::set<std::string>& big, const std::set<std::string>& small) {
    // std::includes() needs both ranges sorted the same way, which std::set guarantees. An empty
    // small set counts as included.
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

TEST_F(WordSetDictionaries, OpenWithTheKeyAndHoldTheirListsWithoutTheBlockedWords) {
    const DbHandle extraDb = openResource("mwnnx");
    const auto extra = words(extraDb);
    const auto blocked = words(extraDb, "BLOCKED");
    // Every word of the four lists; the blocked ones stay here, marked, to be told apart.
    EXPECT_EQ(extra.size(), 116466u);
    EXPECT_EQ(blocked.size(), 107u);
    EXPECT_TRUE(includes(extra, blocked));
    EXPECT_TRUE(blocked.contains("FUCK"));
    EXPECT_FALSE(blocked.contains("SPICED")) << "a blocked word blocks exactly itself";

    struct Case {
        const char* stem;
        std::size_t count; ///< the list's plain words less its blocked ones
    };
    // The order matters: the first three sets are each compared with the one before, from 40058
    // words to 63662 to 114829. The British set stands apart from that chain.
    const Case cases[] = {
        {"mwnn1", 40080 - 22},   // 1 Familiar, wamerican-small
        {"mwnn", 63737 - 75},    // 0 Standard, wamerican: the list of every earlier record
        {"mwnn2", 114934 - 105}, // 2 Large, wamerican-large
        {"mwnn3", 63363 - 75},   // 3 British, wbritish
    };
    // Starts empty, so the first American set passes the inclusion check without a special case.
    std::set<std::string> smaller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const DbHandle db = openResource(c.stem);
        const auto set = words(db);
        EXPECT_EQ(set.size(), c.count);
        EXPECT_EQ(count(db, "SELECT count(*) FROM WORDS WHERE word GLOB '*[^A-Z]*' OR "
                            "length(word) < 3"),
                  0);
        // The extra dictionary keeps the blocked words and the sets leave them out, so a set can
        // be part of extra and still share no word with blocked.
        EXPECT_TRUE(includes(extra, set)) << "every word a field lays is an extra word elsewhere";
        EXPECT_TRUE(std::none_of(blocked.begin(), blocked.end(),
                                 [&](const std::string& w) { return set.contains(w); }));
        // The British list is not expected to contain the American ones. This branch skips that
        // check, leaves smaller alone, and looks for a British spelling instead.
        if (std::string(c.stem) == "mwnn3") {
            EXPECT_TRUE(set.contains("COLOUR"));
        } else {
            EXPECT_TRUE(includes(set, smaller)) << "the American sets grow one from the other";
            smaller = set;
        }
    }
    EXPECT_TRUE(extra.contains("COLOUR")) << "a British spelling is an extra word in any set";
}

TEST_F(WordSetDictionaries, DoNotOpenWithoutTheKey) {
    for (const char* stem : {"mwnn1", "mwnn2", "mwnn3", "mwnnx"}) {
        const std::filesystem::path copy = copyResource(stem);
        // The request goes to opendb() directly because a failed open is the expected answer here,
        // and its kind is what the test compares.
        plugin_.opendb(copy.string(), std::vector<std::uint8_t>(32, 0), answers_);
        EXPECT_EQ(answers_->next().kind, Answer::cantOpenDB) << stem;
    }
}

} // namespace
} // namespace lexidice::plugin::test
