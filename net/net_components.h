// Registers the lobby's component types under their type names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

void registerNetComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
