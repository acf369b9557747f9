/*
 * Hands the Settings and AndroidCaller component types to the given registry; it creates neither
 * of them itself.
 */
#include "persistent/persistent_components.h"

#include "engine/component_registry.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"

namespace lexidice {

void registerPersistentComponents(engine::ComponentRegistry& registry) {
    registry.add<Settings>();
    registry.add<AndroidCaller>();
}

} // namespace lexidice
