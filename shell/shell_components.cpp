#include "shell/shell_components.h"

#include "engine/component_registry.h"
#include "records/android_caller.h"
#include "shell/about.h"
#include "shell/rotatext.h"
#include "shell/settings.h"
#include "shell/settings_triggers.h"
#include "shell/textshaker.h"

namespace lexidice {

void registerShellComponents(engine::ComponentRegistry& registry) {
    registry.add<Settings>();
    registry.add<settings_triggers>();
    registry.add<About>();
    registry.add<Rotatext>();
    registry.add<Textshaker>();
    // The bridge rides on the settings object; register it here unless its own layer did.
    if (!registry.has(AndroidCaller::kTypeName)) {
        registry.add<AndroidCaller>();
    }
}

} // namespace lexidice
