// The loaded match's state for the headless driver's `state` command.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class App;
}

namespace lexidice {

/// The match state of the controller on "Cmgr" as JSON; null when no match is loaded.
nlohmann::json matchStateJson(engine::App& app);

} // namespace lexidice
