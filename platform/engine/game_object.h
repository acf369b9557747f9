// GameObject: a named node of the world tree with an active flag, a Transform
// and components. Objects are owned by the World; hold a WeakObject where an
// object may be destroyed while you still point at it.
#pragma once

#include "component.h"
#include "transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class App;
class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    void setActive(bool active);

    /// Marked for destruction (it goes at the end of the frame).
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    App& app() const;

    /// Adds a component; awake runs at once when the object is active (or when
    /// it first becomes active), unless the world is building a screen.
    Component& addComponent(std::unique_ptr<Component> component);
    template <typename T, typename... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    template <typename T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// This object's component or the first in its descendants (depth first).
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (Transform* c : transform_.children()) {
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Removes one component at the end of the frame (its onDestroy runs then).
    void destroyComponent(Component& component);

    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

private:
    friend class World;
    void propagateActive(bool wasActive);
    void awakeComponents();

    World& world_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

using WeakObject = std::weak_ptr<GameObject>;

} // namespace engine
