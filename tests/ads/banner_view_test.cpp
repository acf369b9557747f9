/*
 * Checks banner views by the callbacks they make and by the strip state the app holds. Answers to
 * loadAd arrive only while frames run, so each test makes its request, steps two frames and then
 * compares the recorded events or the strip.
 */
#include "ads/banner_view.h"
#include "ads/mobile_ads.h"
#include "engine/app.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::runFrames;

class BannerTest : public ::testing::Test {
protected:
    // The order of these members matters: app uses the directory and sdk uses app, and destruction
    // runs in reverse.
    testing_support::TempDir dir;
    engine::App app{testing_support::testOptions(dir.path())};
    ads::MobileAds sdk{app};
    std::vector<std::string> events;

    std::unique_ptr<ads::BannerView> banner() {
        auto view = sdk.createBanner("unit", ads::AdSize::banner(), ads::AdPosition::Top);
        // The callbacks hold the fixture's pointer; the tests keep their views in local variables,
        // which go before the fixture does.
        view->onAdLoaded = [this] { events.push_back("loaded"); };
        view->onAdFailedToLoad = [this](const std::string& m) { events.push_back("failed " + m); };
        return view;
    }
};

TEST_F(BannerTest, LoadAnswersOnALaterFrameAndTheStripShowsOnlyWhenShown) {
    ASSERT_TRUE(sdk.initialize("app-id"));
    auto view = banner();
    ads::AdRequest request;
    // The empty device id is expected to be dropped: the recorded request lists only dev1.
    request.addTestDevice("dev1").addTestDevice("").addExtra("npa", "1");
    view->loadAd(request);
    view->hide();
    EXPECT_TRUE(events.empty()) << "the answer must not come inside loadAd";
    runFrames(app, 2);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(view->loaded());
    EXPECT_FALSE(app.banner().visible) << "hidden right after the request";
    view->show();
    EXPECT_TRUE(app.banner().visible);
    EXPECT_TRUE(app.banner().top);
    EXPECT_FALSE(app.banner().text.empty());
    // The numbers are x, y, width and height. A 50 px strip at the top of a 720 px window has y =
    // 720 - 50 = 670, so y counts from the bottom edge.
    EXPECT_EQ(app.banner().pixelRect(1280, 720), glm::vec4(0, 670, 1280, 50));

    ASSERT_EQ(sdk.requests().size(), 1u);
    EXPECT_EQ(sdk.requests()[0].testDevices(), std::vector<std::string>{"dev1"});
    EXPECT_EQ(sdk.requests()[0].extra("npa"), "1");
    EXPECT_EQ(sdk.requests()[0].extra("other"), std::nullopt);
}

TEST_F(BannerTest, FailuresReachTheHandlerAndShowNothing) {
    // Set before initialize, which must report the failure too; the same text then reaches the
    // callback of a later load.
    sdk.failWith("no fill");
    EXPECT_FALSE(sdk.initialize("app-id"));
    auto view = banner();
    view->loadAd({});
    view->show();
    runFrames(app, 2);
    EXPECT_EQ(events, std::vector<std::string>{"failed no fill"});
    EXPECT_FALSE(app.banner().visible);
}

TEST_F(BannerTest, DestroyedOrReplacedViewsNeitherAnswerNorDraw) {
    auto first = banner();
    first->loadAd({});
    first->destroy();
    runFrames(app, 2);
    EXPECT_TRUE(events.empty()) << "a destroyed view's load must not answer";

    auto second = banner();
    second->loadAd({});
    runFrames(app, 2);
    auto third = banner(); // takes the strip over, not loaded yet
    second->show();
    EXPECT_FALSE(app.banner().visible) << "only the newest view draws";
    second.reset(); // a view going away must not hide the newest one's strip
    third->loadAd({});
    runFrames(app, 2);
    third->show();
    EXPECT_TRUE(app.banner().visible);
    third->destroy();
    EXPECT_FALSE(app.banner().visible);
}

} // namespace
