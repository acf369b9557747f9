/*
 * Adds the SPLoader component type to the component registry it is given.
 */
#include "setup/setup_components.h"

#include "engine/component_registry.h"
#include "setup/sp_loader.h"

namespace lexidice {

void registerSetupComponents(engine::ComponentRegistry& registry) {
    registry.add<SPLoader>();
}

} // namespace lexidice
