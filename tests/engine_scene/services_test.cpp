/*
 * Checks the app's service object, which holds quality levels, opens addresses, and records sleep,
 * clipboard and notices as state that can be read back. Device work goes through replaceable
 * callbacks, so the tests install their own and compare what the callback saw with what the
 * service recorded. Without a screen reader, pixel reads still return a buffer of the right size.
 */
#include "engine/app.h"
#include "engine/services.h"
#include "test_app.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::runSeconds;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    App app{testing_support::testOptions(dir.path())};
    // Bound to a part of `app`, so it must stay declared after it: members are initialised in
    // order of declaration.
    Services& services = app.services();
};

} // namespace

TEST_F(ServicesTest, QualityLevelsDefaultToFiveAndClamp) {
    ASSERT_EQ(services.qualityNames().size(), 6u);
    EXPECT_EQ(services.qualityLevel(), 5);
    EXPECT_EQ(services.currentQuality().name, "Ultra");
    std::vector<int> applied;
    const int id =
        services.addQualityListener([&](const QualityLevel&, int i) { applied.push_back(i); });
    // Pairs of requested and resulting level. Requests outside 0 to 5 move to the nearer end, so
    // -3 gives 0 and 99 gives 5.
    const std::pair<int, int> cases[] = {{2, 2}, {-3, 0}, {6, 5}, {99, 5}, {5, 5}};
    for (auto [asked, got] : cases) {
        services.setQualityLevel(asked);
        EXPECT_EQ(services.qualityLevel(), got) << asked;
    }
    // The listener gets the clamped level, and it is called even when nothing changes: 6, 99 and 5
    // all end at 5 and give three entries.
    EXPECT_EQ(applied, (std::vector<int>{2, 0, 5, 5, 5}));
    EXPECT_EQ(services.qualityNames()[2], "Medium");
    services.removeQualityListener(id);
    services.setQualityLevel(1);
    EXPECT_EQ(applied.size(), 5u);
}

TEST_F(ServicesTest, OnlyWebAndMailAddressesAreOpened) {
    std::vector<std::string> opened;
    DeviceHooks hooks;
    hooks.openURL = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    services.setDeviceHooks(hooks);
    EXPECT_TRUE(services.openURL("https://example.org/privacy"));
    // The scheme is matched without regard to case, and the address is passed on as written.
    EXPECT_TRUE(services.openURL("MAILTO:team@example.org"));
    EXPECT_FALSE(services.openURL("file:///etc/passwd"));
    EXPECT_FALSE(services.openURL("javascript:alert(1)"));
    EXPECT_FALSE(services.openURL("/usr/bin/xterm"));
    const std::vector<std::string> expected = {"https://example.org/privacy",
                                               "MAILTO:team@example.org"};
    EXPECT_EQ(services.openedURLs(), expected);
    // Refused addresses reach neither the callback nor the record, so both lists are equal.
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(app.log().contains("not opening 'file:///etc/passwd'"));
}

TEST_F(ServicesTest, SleepClipboardAndNoticesAreRecorded) {
    EXPECT_TRUE(services.screenSleepAllowed());
    services.setScreenSleep(false);
    EXPECT_FALSE(services.screenSleepAllowed());
    services.setClipboard("ABLE");
    EXPECT_EQ(services.clipboard(), "ABLE");
    services.showNotice("NOTE: Extra words", 2.0);
    EXPECT_EQ(services.activeNotices().size(), 1u);
    // The notice lasts 2 seconds, so 2.1 is just past its end. It leaves the active list but stays
    // in the history.
    runSeconds(app, 2.1);
    EXPECT_TRUE(services.activeNotices().empty());
    ASSERT_EQ(services.notices().size(), 1u);
    EXPECT_EQ(services.notices()[0].text, "NOTE: Extra words");
}

TEST_F(ServicesTest, ScreenReadIsBlackHeadlessAndChecksTheReadersSize) {
    EXPECT_EQ(services.readScreenPixels(960, 504, 320, 216),
              std::vector<std::uint8_t>(320 * 216 * 3, 0));
    services.setScreenReader([](int, int, int w, int h) {
        return std::vector<std::uint8_t>(static_cast<size_t>(w * h), 7); // one byte a pixel: wrong
    });
    // The reader gives 4 * 2 = 8 bytes where three a pixel need 24. The result is replaced by
    // black of the full size, so callers can index it without checking its length.
    EXPECT_EQ(services.readScreenPixels(0, 0, 4, 2), std::vector<std::uint8_t>(24, 0));
    EXPECT_TRUE(app.log().contains("screen read of 4x2 gave 8 bytes"));
}
