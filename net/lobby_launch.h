// The command line's lobby: `--lobby host,port=7777,players=2,size=4,...` or
// `--lobby join=127.0.0.1:7777,name=BOB`, with `ready` to press the local player's ready button
// as soon as it is shown. It opens the lobby screen and works its controls as a player would.
#pragma once

#include "engine/component.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
class App;
}

namespace lexidice {

struct LobbyLaunch {
    bool host = false;
    std::string address; ///< join: the host's address
    std::uint16_t port = 7777;
    int players = 2;
    int size = 3;
    float density = 0.15f;
    bool hints = false;
    bool diagonals = false;
    int errors = 0;
    int minutes = 0;
    std::string name;
    bool ready = false;
    /// Host: listen on every interface, not only 127.0.0.1.
    bool lan = false;
};

class LobbyLaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the --lobby text; throws LobbyLaunchError naming what is wrong.
LobbyLaunch parseLobbyLaunch(const std::string& text);

/// Prepares `app` to start the lobby as `launch` asks; returns the screen to load first.
std::string prepareLobbyLaunch(engine::App& app, const LobbyLaunch& launch);

/// Works the lobby's controls for the command line, then presses ready when asked.
class LobbyAutostart : public engine::ComponentOf<LobbyAutostart> {
public:
    static constexpr const char* kTypeName = "LobbyAutostart";
    LobbyLaunch launch;
    void update() override;

private:
    bool started_ = false;
    bool readied_ = false;
};

} // namespace lexidice
