// The components of the persistent layer that screens and persistent objects name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lexidice {

/// Settings and the device bridge AndroidCaller.
void registerPersistentComponents(engine::ComponentRegistry& registry);

} // namespace lexidice
