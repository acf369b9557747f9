/*
 * Adds the Achievement component type to the component registry it is given.
 */
#include "records/records_components.h"

#include "engine/component_registry.h"
#include "records/achievement.h"

namespace lexidice {

void registerRecordsComponents(engine::ComponentRegistry& registry) {
    registry.add<Achievement>();
}

} // namespace lexidice
