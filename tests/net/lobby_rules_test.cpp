// The lobby's captions, port field, address choice, error texts and colour steps, as tables.
#include "net/lobby_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace lexidice::lobby;

TEST(LobbyRules, CaptionsOfTheServerSettingsAndTheTiles) {
    EXPECT_EQ(roundUpMinutes(7), 10);
    EXPECT_EQ(roundUpMinutes(10), 10);
    EXPECT_EQ(roundUpMinutes(0), 0);
    EXPECT_EQ(timeCaption(10), "TIME 0:10:00");
    EXPECT_EQ(timeCaption(60), "TIME 1:00:00");
    EXPECT_EQ(timeCaption(0), "TIME -:--:--");
    EXPECT_EQ(errorsCaption(0), "ERRORS -");
    EXPECT_EQ(errorsCaption(4), "ERRORS 4");
    EXPECT_EQ(densityCaption(0.159f), "DENSITY 15%");
    EXPECT_EQ(sizeCaption(5), "SIZE 5x5");
    EXPECT_EQ(playerCountCaption(3), "COUNT OF PLAYERS 3");
    EXPECT_EQ(timeTile(25.0f), "TIMELIM\n0:25:00");
    EXPECT_EQ(timeTile(0.0f), "TIMELIM\n- : -- : --");
    EXPECT_EQ(errorsTile(0), "ERORRS\n-");
    EXPECT_EQ(errorsTile(3), "ERORRS\n3");
    EXPECT_EQ(densityTile(0.15f), "DEN.\n15%");
    EXPECT_EQ(seatsTile(3), "SEATS\n3");
    EXPECT_EQ(sizeTile(4), "SIZE\n4x4");
}

TEST(LobbyRules, PortField) {
    const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> cases = {
        {"7777", 7777},        {"70000", 65535},
        {"65535", 65535},      {"99999999999999999999", 65535},
        {"", std::nullopt},    {"77a", std::nullopt},
        {"abc", std::nullopt}, {"-5", std::nullopt},
        {" 80", std::nullopt}};
    for (const auto& [text, port] : cases) {
        EXPECT_EQ(portFromText(text), port) << '"' << text << '"';
    }
}

TEST(LobbyRules, HostAddressPrefersHomeNetworksThenOtherPrivateOnes) {
    // The addresses are only text to classify: nothing is sent to them.
    using List = std::vector<std::string>;
    EXPECT_EQ(chooseHostAddress(List{"127.0.0.1", "10.0.0.5", "192.168.1.20"}), "192.168.1.20");
    EXPECT_EQ(chooseHostAddress(List{"127.0.0.1", "10.0.0.5"}), "10.0.0.5");
    EXPECT_EQ(chooseHostAddress(List{"172.20.3.4", "10.0.0.5"}), "172.20.3.4");
    EXPECT_EQ(chooseHostAddress(List{"172.32.0.1", "203.0.113.7", "127.0.0.1"}), kNoAddress);
    EXPECT_EQ(chooseHostAddress(List{}), "Turn on WiFi & click IP");
}

TEST(LobbyRules, ClientErrorTexts) {
    EXPECT_EQ(clientErrorText(6), "timeout");
    EXPECT_EQ(clientErrorText(11), "server not found");
    EXPECT_EQ(clientErrorText(4), "4");
}

TEST(LobbyRules, ColourSteps) {
    // White (none) gets red; a second white gets cyan; red moves on to blue past cyan.
    EXPECT_EQ(nextColorIndex({}, -1, 6), 1);
    EXPECT_EQ(nextColorIndex({1}, -1, 6), 2);
    EXPECT_EQ(nextColorIndex({1, 2}, 1, 6), 3);
    EXPECT_EQ(nextColorIndex({5}, 5, 6), 0);
    // A later element can move the colour onto one an earlier element holds: scans repeat.
    EXPECT_EQ(nextColorIndex({3, 2}, 1, 6), 4);
    // Every colour held: the present one stays.
    EXPECT_EQ(nextColorIndex({0, 1, 2, 3, 4, 5}, 2, 6), std::nullopt);
}

} // namespace
