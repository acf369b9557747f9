/*
 * Adds Cmgr and MatchLayout to the registry it is given and keeps no state itself.
 */
#include "match/match_components.h"

#include "engine/component_registry.h"
#include "match/cmgr.h"
#include "match/match_layout.h"

namespace lexidice {

void registerMatchComponents(engine::ComponentRegistry& registry) {
    registry.add<Cmgr>();
    registry.add<MatchLayout>();
}

} // namespace lexidice
