// Prefab: an object tree described in JSON (assets/prefabs/NAME.json), the same
// description as one object of a screen file. Screens::instantiate builds it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct Prefab {
    std::string name; ///< "Prefabs/c0_0"
    std::string file; ///< the file it came from, for messages
    nlohmann::json root;
};

} // namespace engine
