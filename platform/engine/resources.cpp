#include "resources.h"

namespace engine {

Resources::Resources(App& app, std::vector<std::filesystem::path> roots)
    : app_(app), roots_(std::move(roots)) {}

} // namespace engine
