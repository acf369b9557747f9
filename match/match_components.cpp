#include "match/match_components.h"

#include "engine/component_registry.h"
#include "match/cmgr.h"

namespace lexidice {

void registerMatchComponents(engine::ComponentRegistry& registry) {
    registry.add<Cmgr>();
}

} // namespace lexidice
