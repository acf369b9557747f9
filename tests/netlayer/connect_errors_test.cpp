// Connect attempts that fail: a closed port times out on the App's clock, a name that does not
// resolve fails at once; neither looks a name up nor leaves the loopback address.
#include "net_fixture.h"
#include "netlayer/enet_transport.h"

#include <gtest/gtest.h>

namespace {

using namespace netlayer;
using nettest::Peer;

class FailingResolver : public Resolver {
public:
    std::optional<Ipv4> resolve(const std::string& host) override {
        asked.push_back(host);
        return std::nullopt;
    }
    std::vector<std::string> asked;
};

/// A port nobody listens on: bound once, then closed.
std::uint16_t closedPort() {
    EnetTransport probe(1024);
    EXPECT_EQ(probe.listen({127, 0, 0, 1}, 0, 1), "");
    const std::uint16_t port = probe.boundPort();
    probe.close();
    return port;
}

struct ErrorRecorder {
    explicit ErrorRecorder(Node& node) {
        node.events().clientError = [this](ConnectionId c, ErrorCode e) {
            codes.push_back(static_cast<int>(e));
            EXPECT_EQ(c, kServerConnection);
        };
        node.events().clientConnected = [this](ConnectionId) { ++connected; };
    }
    std::vector<int> codes;
    int connected = 0;
};

TEST(ConnectErrors, AClosedPortTimesOutWithCodeSixOnTheAppsClock) {
    Peer client("client");
    client.node().settings().connectTimeout = 0.5;
    ErrorRecorder errors(client.node());
    client.node().startClient("127.0.0.1", closedPort());
    EXPECT_TRUE(client.node().isClientActive());
    // 0.5 s of the App's clock is 30 frames; a little more lets the pump see it.
    nettest::stepRounds({&client}, 25);
    EXPECT_TRUE(errors.codes.empty());
    ASSERT_TRUE(nettest::stepUntil(
        {&client}, [&] { return !errors.codes.empty(); }, 10));
    EXPECT_EQ(errors.codes, (std::vector<int>{6}));
    EXPECT_EQ(client.node().lastError(kServerConnection), ErrorCode::Timeout);
    EXPECT_FALSE(client.node().isClientActive());
    EXPECT_EQ(errors.connected, 0);
}

TEST(ConnectErrors, ANameThatDoesNotResolveFailsWithCodeEleven) {
    Peer client("client");
    auto resolver = std::make_unique<FailingResolver>();
    FailingResolver* asked = resolver.get();
    client.node().setResolver(std::move(resolver));
    ErrorRecorder errors(client.node());
    client.node().startClient("lexidice-host.invalid", 7777);
    nettest::stepRounds({&client}, 2);
    EXPECT_EQ(asked->asked, (std::vector<std::string>{"lexidice-host.invalid"}));
    EXPECT_EQ(errors.codes, (std::vector<int>{11}));
    EXPECT_EQ(client.node().lastError(kServerConnection), ErrorCode::NameNotResolved);
    EXPECT_TRUE(client.logged("lexidice-host.invalid does not resolve"));

    // The node can try again after a failure.
    client.node().startClient("lexidice-host.invalid", 7777);
    nettest::stepRounds({&client}, 2);
    EXPECT_EQ(errors.codes, (std::vector<int>{11, 11}));
}

TEST(ConnectErrors, TheNumericResolverNeverLooksANameUp) {
    NumericResolver numeric;
    EXPECT_EQ(numeric.resolve("127.0.0.1"), (Ipv4{127, 0, 0, 1}));
    EXPECT_EQ(numeric.resolve("localhost"), std::nullopt);
    EXPECT_EQ(numeric.resolve("127.1"), std::nullopt);
    SystemResolver system;
    EXPECT_EQ(system.resolve("127.0.0.1"), (Ipv4{127, 0, 0, 1})) << "numeric: no lookup";
}

TEST(ConnectErrors, AHostCannotListenOnAPortInUse) {
    Peer first("first");
    Peer second("second");
    ASSERT_TRUE(first.node().startHost(0));
    EXPECT_FALSE(second.node().startHost(first.node().port()));
    EXPECT_EQ(second.node().lastError(kServerConnection), ErrorCode::NoResources);
    EXPECT_FALSE(second.node().isHost());
}

} // namespace
