// Where the match reads its dictionary from, and dictionaries that cannot serve it.
#include "engine/resources.h"
#include "engine/services.h"
#include "game_app.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::GameApp;

namespace {

// All matches here use the same settings, so what differs between two starts is the data folder or
// the dictionary, never the match asked for.
const std::string kMatch = "size=4,density=0.15,seed=5";

// A file that cannot be opened gives an empty vector, since the stream iterator is then at its end
// at once; a missing copy therefore compares unequal to a resource that has bytes.
std::vector<std::uint8_t> contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts by text, so notices on other subjects do not disturb the tests. The search is
// case-sensitive and looks for the lower-case word.
std::size_t dictionaryNotices(GameApp& m) {
    const auto& notices = m.app().services().notices();
    return static_cast<std::size_t>(std::count_if(notices.begin(), notices.end(), [](auto& n) {
        return n.text.find("dictionary") != std::string::npos;
    }));
}

TEST(DictionaryCopy, IsWrittenOnlyWhenMissingOrChangedAndAlwaysWhole) {
    GameApp m;
    const std::filesystem::path copy = m.app().dataDir() / "mwnn.dat";
    const std::filesystem::path probe = m.app().dataDir() / "probe";
    const auto resource = m.app().resources().bytes("mwnn");
    ASSERT_TRUE(resource.has_value());

    ASSERT_TRUE(m.startQuickMatch(kMatch));
    EXPECT_EQ(contentOf(copy), *resource);
    // A second name for the same file shows whether the next start writes it again.
    std::filesystem::create_hard_link(copy, probe);
    ASSERT_TRUE(m.startQuickMatch(kMatch));
    // equivalent compares file identity, not bytes: it holds while both names lead to one file and
    // fails once a new file takes the copy's name.
    EXPECT_TRUE(std::filesystem::equivalent(copy, probe)) << "an unchanged copy is kept";

    // A damaged copy is replaced by a whole new file, never rewritten in place.
    std::ofstream(probe, std::ios::binary | std::ios::trunc) << "damaged";
    // The damage was written through probe, but both names share one file, so the copy itself now
    // holds just those seven bytes.
    ASSERT_TRUE(m.startQuickMatch(kMatch));
    EXPECT_FALSE(std::filesystem::equivalent(copy, probe));
    EXPECT_EQ(contentOf(copy), *resource);
    for (const auto& entry : std::filesystem::directory_iterator(m.app().dataDir())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(dictionaryNotices(m), 0u);
}

/// Two matches on a data folder that cannot take the copy: both read the installed
/// resource, and the player is told once.
void expectTheResourceReadInPlace(GameApp& m) {
    ASSERT_TRUE(m.startQuickMatch(kMatch)) << m.text("load_bar_text");
    EXPECT_TRUE(m.app().log().contains("in place"));
    EXPECT_EQ(dictionaryNotices(m), 1u);
    ASSERT_TRUE(m.startQuickMatch(kMatch)) << m.text("load_bar_text");
    EXPECT_EQ(dictionaryNotices(m), 1u) << "once per run, not once per match";
}

TEST(DictionaryCopy, AFolderInItsPlaceIsLeftAloneAndTheResourceReadInPlace) {
    GameApp m;
    const std::filesystem::path copy = m.app().dataDir() / "mwnn.dat";
    // The folder has a child so that neither a rename over it nor a plain remove can succeed; only
    // a recursive delete could clear the way, and the last check would show that.
    std::filesystem::create_directories(copy / "kept");
    expectTheResourceReadInPlace(m);
    EXPECT_TRUE(std::filesystem::is_directory(copy / "kept"));
}

TEST(DictionaryCopy, AReadOnlyDataFolderReadsTheResourceInPlace) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a folder of mode 0555; the folder in the copy's place "
                        "(the test above) makes the same copy fail for every user";
    }
    testing_support::TempDir data;
    ::chmod(data.path().c_str(), 0555);
    {
        // The app lives in an inner block so that it is gone before the folder's mode goes back to
        // 0755.
        GameApp m(data.path());
        expectTheResourceReadInPlace(m);
    }
    ::chmod(data.path().c_str(), 0755);
}

TEST(Dictionary, AnEmptyOrDamagedDictionaryEndsTheLoadingWithItsError) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a database", std::string(4096, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir assets;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the app starts.
        std::ofstream(assets.path() / "mwnn.bytes", std::ios::binary) << c.bytes;
        GameApp m({.extraAssetRoots = {assets.path()}, .withDictionary = false});
        EXPECT_FALSE(m.startQuickMatch(kMatch, 30));
        lexidice::Cmgr& cmgr = m.loadedCmgr();
        EXPECT_TRUE(cmgr.run.dictFailed);
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // prefix; the rest of the caption may vary.
        EXPECT_EQ(m.text("load_bar_text").rfind("The dictionary is not available:", 0), 0u)
            << m.text("load_bar_text");
        // Nothing goes on behind the caption: no more searches, no stream of notices.
        const int searches = cmgr.run.gen.searches;
        // Five more seconds give a search loop that kept running the time to raise the counter.
        testing_support::runSeconds(m.app(), 5);
        EXPECT_EQ(cmgr.run.gen.searches, searches);
        // One search may have been started before the failure showed, so 0 and 1 are both
        // accepted.
        EXPECT_LE(searches, 1);
        EXPECT_LE(m.app().services().notices().size(), 1u);
    }
}

} // namespace
