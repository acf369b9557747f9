#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/services.h"
#include "persistent/android_caller.h"
#include "persistent/device_link.h"
#include "persistent/settings.h"
#include "plugin/cursor.h"
#include "test_app.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace lexidice;
using testing_support::runFrames;
using testing_support::runFramesUntil;

namespace {

class BridgeTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    engine::App app{testing_support::testOptions(dir.path())};
    AndroidCaller& ac = app.world().create("settings").addComponent<AndroidCaller>();

    plugin::DbHandle open(const std::string& name) {
        const std::string path = (dir.path() / name).string();
        ac.opendb(path, {});
        auto answer = ac.waitBlocking(path);
        EXPECT_FALSE(answer.failed()) << *answer.error;
        ac.waiticks().clear();
        return std::get<plugin::DbHandle>(answer.handle);
    }
};

// A task that waits for one key the way every requester does, one frame at a time.
engine::Task waitForKey(AndroidCaller& ac, std::string key, std::optional<PluginAnswer>& out) {
    while (!ac.waiticks().contains(key)) {
        co_await engine::NextFrame{};
    }
    out = ac.waiticks().get(key);
}

} // namespace

TEST(BridgeKeys, BoundValuesMakeDistinctKeys) {
    const std::string sql = "SELECT * FROM matches WHERE name = ?";
    EXPECT_EQ(AndroidCaller::keyFor(sql, {}), sql);
    EXPECT_NE(AndroidCaller::keyFor(sql, {"ANNA"}), AndroidCaller::keyFor(sql, {"BOB"}));
    // Values that a naive join would run together stay apart.
    EXPECT_NE(AndroidCaller::keyFor(sql, {"a", "b,c"}), AndroidCaller::keyFor(sql, {"a,b", "c"}));
    EXPECT_NE(AndroidCaller::keyFor(sql, {""}), AndroidCaller::keyFor(sql, {}));
}

TEST_F(BridgeTest, OpeningAMissingFileCreatesItAndAnEmptyQueryIsAfterLast) {
    auto db = open("records.db");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "records.db"));
    ac.waitBlocking(ac.execsql(db, "CREATE TABLE t (name TEXT)"));
    const std::string key = ac.rawquery(db, "SELECT name FROM t WHERE name = ?", {"O'Neil%"});
    std::optional<PluginAnswer> answer;
    ac.startTask(waitForKey(ac, key, answer));
    ASSERT_TRUE(runFramesUntil(app, [&] { return answer.has_value(); }));
    ASSERT_FALSE(answer->failed());
    auto cursor = std::get<plugin::CursorHandle>(answer->handle);
    EXPECT_TRUE(cursor->isAfterLast());
    EXPECT_EQ(cursor->getCount(), 0);
    ac.closecursor(cursor);
}

TEST_F(BridgeTest, FailedRequestEndsTheWaitWithItsErrorAndANotice) {
    auto db = open("records.db");
    const std::string key = ac.rawquery(db, "SELECT nothing FROM no_such_table");
    std::optional<PluginAnswer> answer;
    ac.startTask(waitForKey(ac, key, answer));
    ASSERT_TRUE(runFramesUntil(app, [&] { return answer.has_value(); }))
        << "the waiting task never ended";
    EXPECT_TRUE(answer->failed());
    EXPECT_NE(answer->error->find("no_such_table"), std::string::npos);
    runFrames(app, 1);
    ASSERT_FALSE(app.services().notices().empty());
    EXPECT_NE(app.services().notices().back().text.find("no_such_table"), std::string::npos);
}

TEST_F(BridgeTest, RepeatedCloseAcknowledgementIsLoggedAndHarmless) {
    auto db = open("records.db");
    const std::string path = (dir.path() / "records.db").string();
    ac.closedb(db);
    ac.waitBlocking(path);
    ac.closedb(db);
    // The second acknowledgement finds the key present; wait for its log line.
    EXPECT_TRUE(runFramesUntil(app, [&] {
        return app.log().contains(path + " has been closed") && app.log().contains("->>_+");
    }));
    EXPECT_EQ(ac.waiticks().size(), 1u);
}

TEST_F(BridgeTest, StatementSentJustBeforeACloseIsCarriedOut) {
    auto db = open("records.db");
    ac.waitBlocking(ac.execsql(db, "CREATE TABLE t (name TEXT)"));
    ac.execsql(db, "INSERT INTO t VALUES (?)", {"ANNA"});
    ac.closedb(db);
    const std::string path = (dir.path() / "records.db").string();
    ac.waitBlocking(path);
    ac.waiticks().clear();
    auto again = open("records.db");
    auto answer = ac.waitBlocking(ac.rawquery(again, "SELECT count(*) FROM t"));
    EXPECT_EQ(std::get<plugin::CursorHandle>(answer.handle)->getInt(0), 1);
}

TEST(BridgeOwnership, ThePluginAndTheAdvertsAreTheAppsAndEachAppHasItsOwn) {
    testing_support::TempDir dirA, dirB;
    engine::App a{testing_support::testOptions(dirA.path())};
    engine::App b{testing_support::testOptions(dirB.path())};
    DeviceLink& made = provideDeviceLink(a);
    ads::MobileAds& sdk = provideAdvertising(a);

    auto onA = [&] {
        engine::GameObject& o = a.world().create("settings");
        return std::pair{&o.addComponent<AndroidCaller>(), &o.addComponent<Settings>()};
    };
    auto [ac, st] = onA();
    EXPECT_EQ(&ac->plugin(), made.plugin.get());
    EXPECT_EQ(&st->mobileAds(), &sdk);

    // A new settings object finds the same services: they live as long as the App.
    a.world().destroy(ac->gameObject());
    runFrames(a, 1);
    auto [ac2, st2] = onA();
    EXPECT_EQ(&ac2->plugin(), made.plugin.get());
    EXPECT_EQ(&st2->mobileAds(), &sdk);

    // An App nobody provided for makes its own, never another App's.
    engine::GameObject& other = b.world().create("settings");
    AndroidCaller& acB = other.addComponent<AndroidCaller>();
    EXPECT_NE(&acB.plugin(), made.plugin.get());
    EXPECT_EQ(b.provided<DeviceLink>()->plugin.get(), &acB.plugin());
    EXPECT_NE(&other.addComponent<Settings>().mobileAds(), &sdk);
}

// The close acknowledgement and the next open's answer share the file's path as their key. The
// plugin answers in request order, so the acknowledgement always comes first; however late it
// comes, the opener must end up with its database, never with the acknowledgement.
TEST_F(BridgeTest, ReopeningBeforeTheCloseIsAcknowledgedGivesTheOpenersItsDatabase) {
    auto db = open("records.db");
    const std::string path = (dir.path() / "records.db").string();
    ac.closedb(db);
    ac.opendb(path, {});
    // Both answers are in once a request sent after them is answered.
    const std::string other = (dir.path() / "other.db").string();
    ac.opendb(other, {});
    ac.waitBlocking(other);
    const std::optional<PluginAnswer> answer = ac.waiticks().get(path);
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->failed());
    const auto* reopened = std::get_if<plugin::DbHandle>(&answer->handle);
    ASSERT_NE(reopened, nullptr) << "the acknowledgement stood in for the open's answer";
    EXPECT_TRUE(*reopened);
    // Only an acknowledgement is set aside by an opener; its answer stays.
    EXPECT_FALSE(ac.waiticks().eraseAcknowledgement(path));
    EXPECT_TRUE(ac.waiticks().contains(path));
    ac.waiticks().erase(path);
    ac.waiticks().add(path, {std::monostate{}, std::nullopt});
    EXPECT_TRUE(ac.waiticks().eraseAcknowledgement(path));
    EXPECT_FALSE(ac.waiticks().contains(path));
}
