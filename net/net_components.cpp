/*
 * Makes the lobby's component types known to the engine's registry, which must happen before they
 * are looked up there.
 */
#include "net/net_components.h"

#include "engine/component_registry.h"
#include "net/client_layout.h"
#include "net/lobby_manager.h"

namespace lexidice {

void registerNetComponents(engine::ComponentRegistry& registry) {
    registry.add<LobbyManager>();
    registry.add<LobbyHandoverHook>();
    registry.add<ClientLayout>();
}

} // namespace lexidice
