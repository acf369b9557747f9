// World: every object of one App, the loaded screen's and the persistent ones.
// It owns the objects, keeps the order of the roots, finds objects by name and
// runs the components' lifecycle hooks for the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;
class Component;
class GameObject;
class Transform;

class World {
public:
    explicit World(App& app) : app_(app) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    App& app() const { return app_; }

    /// Makes an object, a root or a child of `parent`.
    GameObject& create(std::string name, Transform* parent = nullptr);
    /// Deep copy of `original` (children and components) under `parent`; awake
    /// runs on the copy's components once the whole copy exists.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Takes in an object made outside the world (a screen or prefab built in the
    /// background) with its descendants, as a root or under its parent if it has one.
    /// Awake is not run here: activate the object, inside beginBuild/endBuild.
    void adopt(std::shared_ptr<GameObject> object);

    /// Marks the object and its descendants destroyed: their tasks end now, they
    /// are no longer found, and they go (onDestroy, then freed) at the end of the frame.
    void destroy(GameObject& object);
    /// Frees every object marked destroyed; the frame loop calls it last.
    void flushDestroyed();

    /// Keeps the object's root across screen changes.
    void dontDestroyOnLoad(GameObject& object);
    /// Destroys every object that is not persistent (a new screen replaces them).
    void destroyScreenObjects();

    /// First active object named `name` (or a path "Parent/Child"), screen objects
    /// first, then persistent ones, depth first in tree order; null when none.
    GameObject* find(std::string_view name) const;
    /// Like find, but inactive objects count too.
    GameObject* findIncludingInactive(std::string_view name) const;
    /// Every live object in tree order.
    std::vector<GameObject*> all() const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::vector<GameObject*> screenRoots() const;
    std::vector<GameObject*> persistentRoots() const;

    /// While a screen is being built, awake waits until the build ends.
    void beginBuild() { ++building_; }
    void endBuild();
    bool building() const { return building_ > 0; }

    // Frame loop.
    void startPending();
    void fixedUpdate();
    void update();
    void lateUpdate();

    // Called by Transform and GameObject.
    void rootChanged(GameObject& object, bool wasRoot, bool isRoot);
    size_t rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, size_t index);
    void queueAwake(Component& component);
    void componentDestroyed() { anyDestroyed_ = true; }
    void runAwake(Component& component);

private:
    void forEachComponent(const std::function<void(Component&)>& fn);
    void markDestroyed(GameObject& object);
    GameObject* findIn(const std::vector<GameObject*>& roots, std::string_view name,
                       bool includeInactive) const;

    App& app_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingAwake_;
    int building_ = 0;
    bool anyDestroyed_ = false;
};

} // namespace engine
