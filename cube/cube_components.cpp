#include "cube/cube_components.h"

#include "cube/mcr.h"
#include "engine/component_registry.h"

namespace lexidice {

void registerCubeComponents(engine::ComponentRegistry& registry) {
    registry.add<Mcr>();
}

} // namespace lexidice
