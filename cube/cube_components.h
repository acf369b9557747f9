// Registers the cube view's components with an App's registry, so that screens can name them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

/// Adds "Mcr".
void registerCubeComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
