// Registers the setup's component types under their type names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

void registerSetupComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
