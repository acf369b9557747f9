/*
 * Adds the scene's component types to a registry in one call; a further type needs its own add
 * line here, with its header included above.
 */
#include "scene_components.h"

#include "animator.h"
#include "audio_listener.h"
#include "audio_source.h"
#include "box_collider.h"
#include "camera.h"
#include "engine/component_registry.h"
#include "light.h"
#include "mesh_renderer.h"

namespace engine {

void registerSceneComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<MeshRenderer>();
    registry.add<BoxCollider>();
    registry.add<Animator>();
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

} // namespace engine
