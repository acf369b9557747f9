/*
 * Keeps component hooks in step with whether the object is active in the tree. setActive changes
 * the flag, and propagateActive passes a real change on to the components and then down through
 * the children. Awakening goes through the world's queue, and destroying a component here only
 * marks it, so loops over components_ must test destroyed_.
 */
#include "game_object.h"

#include "app.h"
#include "world.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

App& GameObject::app() const {
    return world_.app();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (!t->gameObject().active_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) {
        return;
    }
    // Must be read before the flag changes. Under an inactive parent it is false both before and
    // after, so no hook runs.
    const bool was = activeInHierarchy();
    active_ = active;
    propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || destroyed_) {
        return;
    }
    // Comes before the hook loop, which skips components whose awake is still pending.
    if (now) {
        awakeComponents();
    }
    for (auto& c : components_) {
        if (c->destroyed_ || !c->enabled_ || !c->awoken_) {
            continue;
        }
        try {
            now ? c->onEnable() : c->onDisable();
        } catch (const std::exception& e) {
            app().log().errorf("{}.{} failed: {}", c->typeName(), now ? "onEnable" : "onDisable",
                               e.what());
        }
    }
    for (Transform* child : transform_.children()) {
        GameObject& o = child->gameObject();
        // A child switched off itself was inactive before and stays so, hence its whole subtree is
        // left out.
        if (o.active_) {
            o.propagateActive(wasActive);
        }
    }
}

void GameObject::awakeComponents() {
    // An index survives an awake that adds components and reallocates the vector; an iterator
    // would not.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_ && !c->destroyed_) {
            world_.queueAwake(*c);
        }
    }
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before queueAwake, because awake may already use the owner.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy()) {
        world_.queueAwake(c);
    }
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->typeName() == typeName && !c->destroyed_) {
            return c.get();
        }
    }
    return nullptr;
}

void GameObject::destroyComponent(Component& component) {
    if (component.destroyed_) {
        return;
    }
    component.destroyed_ = true;
    app().tasks().stopOwner(&component);
    world_.componentDestroyed();
}

} // namespace engine
