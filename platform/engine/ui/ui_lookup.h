// What the UI system and the keyboard focus ask of an object alike: whether a component of it
// is live, and whether the object is a control that a press reaches.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine {

inline bool live(const Component* c) {
    return c != nullptr && c->isActiveAndEnabled();
}

/// The first live component of type T on the object; null when none.
template <typename T> T* liveComponent(const GameObject& o) {
    for (T* c : o.getComponents<T>()) {
        if (live(dynamic_cast<const Component*>(c))) {
            return c;
        }
    }
    return nullptr;
}

/// A button, toggle, slider, input field, drop-down or pointer-event trigger is live on it.
bool isControl(const GameObject& o);

/// Whether `o` is `root` or lies below it.
bool isWithin(const GameObject& o, const GameObject& root);

} // namespace engine
