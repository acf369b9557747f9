/*
 * Finds a die's parts by their child index and reads or changes its letters and body colour
 * through them. The face, light and body lookups all go through part(), which answers null for an
 * index the object does not have. Their callers hand that null on, so an object with too few
 * children gives null, 0 or white. Nothing is cached, so each call looks at the children as they
 * are now.
 */
#include "cube/die_parts.h"

#include "engine/game_object.h"
#include "engine/scene/light.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"

namespace lexidice {

namespace {

/// Index of the letter in a letter material's name ("mat_A").
constexpr size_t kLetterIndex = 4;

engine::GameObject* part(const engine::GameObject& die, int index) {
    const engine::Transform& t = die.transform();
    if (index < 0 || static_cast<size_t>(index) >= t.childCount()) {
        return nullptr;
    }
    return &t.child(static_cast<size_t>(index)).gameObject();
}

} // namespace

bool hasDieParts(const engine::GameObject& die) {
    // More than seven children means that indices 0 to 7 all exist. Only the count is tested, not
    // which components the children carry.
    return die.transform().childCount() > kDieLightChild;
}

engine::Transform* dieFace(const engine::GameObject& die, int face) {
    // Indices 0 and 7 would pass part() but are the body and the light, so they are refused here.
    if (face < 1 || face > 6) {
        return nullptr;
    }
    engine::GameObject* o = part(die, face);
    return o != nullptr ? &o->transform() : nullptr;
}

engine::Light* dieLight(const engine::GameObject& die) {
    engine::GameObject* o = part(die, kDieLightChild);
    return o != nullptr ? o->getComponent<engine::Light>() : nullptr;
}

engine::MeshRenderer* dieBody(const engine::GameObject& die) {
    engine::GameObject* o = part(die, kDieBodyChild);
    return o != nullptr ? o->getComponent<engine::MeshRenderer>() : nullptr;
}

char faceLetter(const engine::GameObject& die, int face) {
    engine::Transform* f = dieFace(die, face);
    auto* renderer = f != nullptr ? f->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
    auto material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    // The name must reach past index 4: "mat_" has four characters and gives 0, "mat_A" has five
    // and gives 'A'.
    if (!material || material->name.size() <= kLetterIndex) {
        return 0;
    }
    return material->name[kLetterIndex];
}

glm::vec4 bodyColor(const engine::GameObject& die) {
    engine::MeshRenderer* body = dieBody(die);
    // Reading the shared material keeps a mere query from giving the die its own copy.
    auto material = body != nullptr ? body->sharedMaterial() : nullptr;
    return material ? material->color() : glm::vec4(1.0f);
}

void setBodyColor(engine::GameObject& die, const glm::vec4& color) {
    engine::MeshRenderer* body = dieBody(die);
    if (body == nullptr) {
        return;
    }
    // Only change when needed: the first change gives the die its own copy of the material.
    auto shared = body->sharedMaterial();
    // The comparison is exact, so even a tiny colour difference counts as a change.
    if (shared && shared->color() == color) {
        return;
    }
    if (auto own = body->material()) {
        own->setColor(color);
    }
}

} // namespace lexidice
