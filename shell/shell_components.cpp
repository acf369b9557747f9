#include "shell/shell_components.h"

#include "engine/component_registry.h"
#include "records/android_caller.h"
#include "shell/settings.h"

namespace lexidice {

void registerShellComponents(engine::ComponentRegistry& registry) {
    registry.add<Settings>();
    // The bridge rides on the settings object; register it here unless its own layer did.
    if (!registry.has(AndroidCaller::kTypeName)) {
        registry.add<AndroidCaller>();
    }
}

} // namespace lexidice
