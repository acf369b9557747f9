/*
 * Hands each component class to the registry as a template argument; a new shell component needs a
 * line here to be registered with the rest.
 */
#include "shell/shell_components.h"

#include "engine/component_registry.h"
#include "shell/about.h"
#include "shell/rotatext.h"
#include "shell/settings_triggers.h"
#include "shell/tall_layout.h"
#include "shell/textshaker.h"

namespace lexidice {

void registerShellComponents(engine::ComponentRegistry& registry) {
    registry.add<settings_triggers>();
    registry.add<About>();
    registry.add<Rotatext>();
    registry.add<Textshaker>();
    registry.add<TallLayout>();
}

} // namespace lexidice
