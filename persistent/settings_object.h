// The persistent object "settings": made once per run, as the main menu does on its
// first start, and found by that name by every user of sound and of the device bridge.
#pragma once

namespace engine {
class App;
class GameObject;
} // namespace engine

namespace lexidice {

/// The object "settings", made when absent: a sound listener, Settings, the ambient
/// source playing "Audio/menuc" in a loop at the stored ambient level, the effects source
/// at the stored effects level, and the device bridge, initialised at once.
engine::GameObject& ensureSettingsObject(engine::App& app);

} // namespace lexidice
