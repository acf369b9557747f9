// Registers the records screen's component types under their type names.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

void registerRecordsComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
