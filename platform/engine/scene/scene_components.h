// The 3D components a screen file can name: cameras, lights, renderers,
// colliders, animators and audio.
#pragma once

namespace engine {

class ComponentRegistry;

void registerSceneComponents(ComponentRegistry& registry);

} // namespace engine
