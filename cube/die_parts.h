// The parts of a letter die object (the prefab Prefabs/c0_0): child 0 the body, whose first
// material's "_Color" is the die's border colour; children 1–6 the letter faces, each showing
// the letter named by character 4 of its material's name ("mat_A"); child 7 the highlight
// light. The functions answer null or 0 for an object that lacks the part.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Light;
class MeshRenderer;
class Transform;
} // namespace engine

namespace lexidice {

inline constexpr int kDieBodyChild = 0;
inline constexpr int kDieLightChild = 7;

/// Whether the object has the eight children of a die.
bool hasDieParts(const engine::GameObject& die);
engine::Transform* dieFace(const engine::GameObject& die, int face);
engine::Light* dieLight(const engine::GameObject& die);
engine::MeshRenderer* dieBody(const engine::GameObject& die);
/// The letter shown on face `face` (1–6); 0 when the face has no letter material.
char faceLetter(const engine::GameObject& die, int face);
/// The body colour; white when the body has no material.
glm::vec4 bodyColor(const engine::GameObject& die);
/// Gives the die's body its own material (once) and sets its colour.
void setBodyColor(engine::GameObject& die, const glm::vec4& color);

} // namespace lexidice
