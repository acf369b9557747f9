/*
 * Exercises the headless driver by its JSON commands, then the swipe on dice and the command-line
 * parser. DriverTest begins each case at the menu. There execute answers a single command with a
 * JSON object whose "ok" tells success, while run reads a stream of lines and prints a result line
 * for each command it handles. The swipe test starts a match in a game of its own, and the parser
 * test needs no game.
 */
#include "engine/app.h"
#include "engine/screens.h"
#include "engine/transform.h"
#include "game_app.h"
#include "headless_driver.h"
#include "launch_options.h"
#include "lexidice/version.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <sstream>

using namespace lexidice;
using nlohmann::json;

namespace {

class DriverTest : public ::testing::Test {
protected:
    // app and driver refer into game, so game must be declared before them.
    testing_support::GameApp game;
    engine::App& app = game.app();
    HeadlessDriver& driver = game.driver();

    void SetUp() override {
        // A reply without "ok" counts as a failure here. A failed assertion in SetUp also keeps
        // the test body from running.
        ASSERT_TRUE(driver.execute(R"({"load": "Scenes/menu"})").value("ok", false));
    }
    json run(const std::string& line) { return driver.execute(line); }
};

} // namespace

TEST_F(DriverTest, SceneListsTheTreeWithTexts) {
    const json r = run(R"({"scene": true})");
    ASSERT_TRUE(r["ok"]);
    EXPECT_EQ(r["screen"], "Scenes/menu");
    // The objects form a tree, so the test searches its text. dump() without an indent writes no
    // spaces, which the patterns below rely on.
    const std::string dump = r["objects"].dump();
    EXPECT_NE(dump.find(R"("name":"gdpr_btn")"), std::string::npos);
    EXPECT_NE(dump.find(R"("text":"SINGLEPLAYER")"), std::string::npos);
}

TEST_F(DriverTest, BadCommandsAreErrorsAndTheRunGoesOn) {
    // An unknown command, a line that is not JSON, a missing object and a valid command: the
    // fourth result shows that the run went on after three errors.
    std::istringstream in("{\"bogus\": 1}\nnot json\n{\"dump\": \"no_such\"}\n{\"frames\": 2}\n");
    std::ostringstream out;
    EXPECT_EQ(driver.run(in, out, false), 0);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<json> results;
    while (std::getline(lines, line)) {
        results.push_back(json::parse(line));
    }
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0]["error"], "unknown command bogus");
    EXPECT_FALSE(results[1]["ok"]);
    EXPECT_NE(results[2]["error"].get<std::string>().find("no_such"), std::string::npos);
    EXPECT_TRUE(results[3]["ok"]);
}

TEST_F(DriverTest, StrictStopsAtTheFirstFailure) {
    std::istringstream in("{\"bogus\": 1}\n{\"frames\": 2}\n");
    std::ostringstream out;
    EXPECT_EQ(driver.run(in, out, true), 1);
    const std::string printed = out.str();
    // One line break means one result, so the frames command after the failure printed nothing.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}

TEST_F(DriverTest, TimeCommandsAndWaitFor) {
    const double t0 = app.clock().time();
    run(R"({"seconds": 0.5})");
    EXPECT_NEAR(app.clock().time() - t0, 0.5, 1e-6);
    EXPECT_TRUE(run(R"({"wait_for": "title", "timeout": 1})")["ok"]);
    const json missing = run(R"({"wait_for": "nothing", "timeout": 0.25})");
    EXPECT_FALSE(missing["ok"]);
    // 0.5 s from the first command plus the 0.25 s timeout. The wait for "title" must add almost
    // nothing, as that object is already there.
    EXPECT_NEAR(app.clock().time() - t0, 0.75, 0.05);
}

TEST_F(DriverTest, DumpAndTapOnAControl) {
    const json d = run(R"({"dump": "subtittle"})");
    ASSERT_TRUE(d["ok"]);
    EXPECT_EQ(d["object"]["text"], "SINGLEPLAYER");
    EXPECT_EQ(d["object"]["components"], json::array({"RectTransform", "Text", "TallLayout"}));
    const json tap = run(R"({"tap": "subtittle"})");
    ASSERT_TRUE(tap["ok"]);
    // The caption is centred horizontally in a 1280 px wide window.
    EXPECT_NEAR(tap["at"][0].get<double>(), 640.0, 1.0);
}

TEST(DriverSwipe, TurnsEveryDieOfAFiveByFiveFieldBothWays) {
    testing_support::GameApp game;
    ASSERT_TRUE(game.startQuickMatch("size=5,density=0.15,seed=5"));
    lexidice::Cmgr& c = game.loadedCmgr();
    // The first column, top to bottom: rows far from the camera's axis are seen from above
    // or below, where the centre of a die's box lies behind the face a player presses.
    for (int row = 0; row < 5; ++row) {
        for (const char* way : {"left", "up"}) {
            const std::string name = "c" + std::to_string(row) + "_0";
            SCOPED_TRACE(name + " " + way);
            engine::Transform* die = c.tfld->find(name);
            ASSERT_NE(die, nullptr);
            const glm::quat before = die->rotation();
            game.run(json{{"swipe", {name, way}}}.dump());
            // The turn takes time, so the new orientation is read only once the rotation lock is
            // released.
            ASSERT_TRUE(game.runUntil([&] { return !c.mcr->rotLocked(); }, 5));
            const glm::quat change = glm::inverse(before) * die->rotation();
            // The w of the change is the cosine of half its angle: 0.7071 gives 45 degrees,
            // doubled to 90. abs is needed because q and -q are the same rotation, and min keeps a
            // w rounded above 1 from making acos return NaN.
            const float turned = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(change.w))));
            EXPECT_NEAR(turned, 90.0f, 0.5f);
        }
    }
}

TEST(CommandLine, FlagsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    const Case cases[] = {
        {{"lexidice", "--headless", "--script", "-"}, true},
        {{"lexidice", "--size", "720x1280", "--vsync", "off"}, true},
        {{"lexidice", "--size", "big"}, false},
        {{"lexidice", "--vsync", "maybe"}, false},
        {{"lexidice", "--script", "-"}, true}, // drives a window, which can take screenshots
        {{"lexidice", "--windowed", "--fullscreen"}, false},
    };
    for (const auto& c : cases) {
        auto r = parseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(r.options.has_value(), c.ok) << c.args.back();
    }
    const char* sized[] = {"lexidice", "--size", "720x1280"};
    auto r = parseCommandLine(3, sized);
    EXPECT_EQ(r.options->width, 720);
    EXPECT_EQ(r.options->height, 1280);
    const char* version[] = {"lexidice", "--version"};
    auto v = parseCommandLine(2, version);
    // Missing options alone do not mean an error: --version gives none either, but exit code 0 and
    // a text to print.
    EXPECT_FALSE(v.options);
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.output, std::string("lexidice ") + lexidice::kVersionText + "\n");
}
