// Registers the UI component types under their type names, for screens and prefabs.
#pragma once

namespace engine {

class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);

} // namespace engine
