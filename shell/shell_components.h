// Registers the shell's component types under their type names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

void registerShellComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
