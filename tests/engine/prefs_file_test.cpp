// Preferences files the game did not write: whatever sits under the name, the game starts
// with the defaults, keeps what was there and saves again.
#include "engine/app.h"
#include "test_app.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrefsFile, AFolderUnderTheNameIsSetAsideAndTheGameStartsWithDefaults) {
    struct Case {
        const char* name;
        bool olderDamagedFile;
        const char* setAsideAs;
    };
    const Case cases[] = {
        {"a folder", false, "prefs.json.damaged"},
        // A folder cannot be renamed over a file: the older damaged file stays as it is.
        {"a folder and an older damaged file", true, "prefs.json.damaged.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() / "prefs.json" / "inside");
        if (c.olderDamagedFile) {
            std::ofstream(dir.path() / "prefs.json.damaged") << "older";
        }
        {
            App app(testing_support::testOptions(dir.path()));
            EXPECT_EQ(app.prefs().getInt("qlevel", 5), 5);
            EXPECT_TRUE(app.log().contains("is not a regular file"));
            app.prefs().setInt("qlevel", 2);
        }
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / c.setAsideAs / "inside"));
        if (c.olderDamagedFile) {
            EXPECT_EQ(contentOf(dir.path() / "prefs.json.damaged"), "older");
        }
        App again(testing_support::testOptions(dir.path()));
        EXPECT_EQ(again.prefs().getInt("qlevel", 5), 2) << "the next start reads the saved file";
    }
}

} // namespace
