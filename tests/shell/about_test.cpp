// The about screen names the version of the build that shows it, not a fixed text.
#include "lexidice/version.h"
#include "shell_fixture.h"

#include <string>

namespace {

TEST(AboutScreen, ShowsTheBuildsVersion) {
    testing_support::TempDir dir;
    shell_testing::Game game(dir.path());
    game.run(R"({"load": "Scenes/about"})");
    game.run(R"({"wait_for": "version", "timeout": 1})");
    game.run(R"({"frames": 2})");
    EXPECT_EQ(game.text("version"), std::string("Version ") + lexidice::kVersionText);
}

} // namespace
