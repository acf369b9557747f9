// Registers the match screen's component types under their type names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

void registerMatchComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
