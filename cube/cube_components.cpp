/*
 * Adds both cube components, Mcr and Menurot, to the registry the caller passes in.
 */
#include "cube/cube_components.h"

#include "cube/mcr.h"
#include "cube/menurot.h"
#include "engine/component_registry.h"

namespace lexidice {

void registerCubeComponents(engine::ComponentRegistry& registry) {
    registry.add<Mcr>();
    registry.add<Menurot>();
}

} // namespace lexidice
