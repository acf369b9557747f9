/*
 * Keeps the game objects alive and runs their component hooks. objects_ shares ownership of them,
 * while roots_ lists those without a parent, in order. Between beginBuild() and endBuild() awake
 * is held back until the batch is complete; startPending() then calls start once, and the update
 * passes reach just the components already started. destroy() only marks objects and stops their
 * tasks; flushDestroyed() later runs onDestroy and releases them, so pointers to a marked object
 * hold until then.
 */
#include "world.h"

#include "app.h"
#include "game_object.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Logs a std::exception from a hook with the component, hook and object named, so one failing
// component does not keep the others from running.
template <typename Fn> void guarded(App& app, Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        app.log().errorf("{}.{} on {} failed: {}", c.typeName(), hook, c.gameObject().name(),
                         e.what());
    }
}

// Lists parents before their children and leaves out a destroyed object with everything below it.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed()) {
        return;
    }
    out.push_back(&o);
    for (Transform* c : o.transform().children()) {
        collect(c->gameObject(), out);
    }
}

} // namespace

World::~World() {
    // Children unlink from parents as they go; free leaves first to keep that cheap.
    roots_.clear();
    while (!objects_.empty()) {
        objects_.pop_back();
    }
}

GameObject& World::create(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    roots_.push_back(&ref);
    if (parent != nullptr) {
        ref.transform().setParent(parent, false);
        // destroyScreenObjects() looks at the flag on roots, so a child's copy starts to matter
        // when it becomes a root itself.
        ref.persistent_ = parent->gameObject().persistent_;
    }
    return ref;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    // The copies wake together in endBuild(), so an awake hook finds the whole copied tree with
    // its components in place.
    beginBuild();
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<GameObject&(const GameObject&, Transform*)> copy =
        [&](const GameObject& from, Transform* to) -> GameObject& {
        GameObject& o = create(from.name(), to);
        o.active_ = from.active_;
        o.layer_ = from.layer_;
        o.tag_ = from.tag_;
        o.transform().setLocalPosition(from.transform().localPosition());
        o.transform().setLocalRotation(from.transform().localRotation());
        o.transform().setLocalScale(from.transform().localScale());
        for (const auto& c : from.components()) {
            if (!c->destroyed_) {
                o.addComponent(c->clone());
            }
        }
        for (Transform* child : from.transform().children()) {
            if (!child->gameObject().destroyed()) {
                copy(child->gameObject(), &o.transform());
            }
        }
        return o;
    };
    GameObject& made = copy(original, parent);
    endBuild();
    return made;
}

void World::adopt(std::shared_ptr<GameObject> object) {
    assert(object && &object->world_ == this && "adopt an object made for this world");
    Transform* parent = object->transform().parent();
    const bool persistent = parent != nullptr && parent->gameObject().persistent_;
    // Takes in a tree built outside create(). It must not be in objects_ yet, as it is appended
    // without a check. The persistent flag comes from the new parent; a tree without one belongs
    // to the screen.
    std::vector<GameObject*> tree;
    collect(*object, tree);
    for (GameObject* o : tree) {
        o->persistent_ = persistent;
        objects_.push_back(o->shared_from_this());
    }
    if (parent == nullptr) {
        roots_.push_back(object.get());
    }
}

void World::markDestroyed(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        // Tasks end at the moment of marking, not at the flush, so none goes on working for an
        // object that is on its way out.
        app_.tasks().stopOwner(c.get());
    }
    for (Transform* child : object.transform().children()) {
        markDestroyed(child->gameObject());
    }
}

void World::destroy(GameObject& object) {
    markDestroyed(object);
    anyDestroyed_ = true;
}

void World::flushDestroyed() {
    if (!anyDestroyed_) {
        return;
    }
    anyDestroyed_ = false;
    // onDestroy first, for every object going, while the tree is still whole.
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            // Clearing awoken_ makes onDestroy run at most once, and a component that never woke
            // gets no onDestroy at all.
            if ((o->destroyed_ || c->destroyed_) && c->awoken_) {
                c->awoken_ = false;
                guarded(app_, *c, "onDestroy", [&] { c->onDestroy(); });
            }
        }
    }
    for (auto& o : objects_) {
        auto& cs = o->components_;
        if (!o->destroyed_) {
            cs.erase(
                std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }),
                cs.end());
        }
    }
    std::erase_if(pendingAwake_,
                  [](Component* c) { return c->owner_->destroyed_ || c->destroyed_; });
    // roots_ holds plain pointers, so it must let go of the dying objects before they are freed.
    std::erase_if(roots_, [](GameObject* o) { return o->destroyed_; });
    // Detach the survivors' links to dying objects, then free the dying ones.
    for (auto& o : objects_) {
        if (o->destroyed_ && o->transform().parent() != nullptr &&
            !o->transform().parent()->gameObject().destroyed_) {
            o->transform().detach();
        }
    }
    // These references keep the dying objects in memory after objects_ drops them, so that all
    // links among them can be cut before the first one is freed.
    std::vector<std::shared_ptr<GameObject>> dying;
    for (auto& o : objects_) {
        if (o->destroyed_) {
            dying.push_back(o);
        }
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    for (auto& o : dying) {
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
        for (auto& c : o->components_) {
            // Done again although markDestroyed() stopped them, because an onDestroy hook may have
            // started new tasks since.
            app_.tasks().stopOwner(c.get());
        }
    }
    dying.clear();
}

void World::dontDestroyOnLoad(GameObject& object) {
    // Starts from the root, so calling this on a child keeps the whole tree it belongs to.
    GameObject& root = object.transform().root().gameObject();
    std::vector<GameObject*> tree;
    collect(root, tree);
    for (GameObject* o : tree) {
        o->persistent_ = true;
    }
}

void World::destroyScreenObjects() {
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        if (!root->persistent_) {
            destroy(*root);
        }
    }
}

GameObject* World::findIn(const std::vector<GameObject*>& roots, std::string_view name,
                          bool includeInactive) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        // "Parent/Child": the first parent of that name that holds the path.
        const std::string_view head = name.substr(0, slash);
        // "Panel/Ok/Label" splits into "Panel" and "Ok/Label", and the second part goes to
        // Transform::find(). A "Panel" without that path is passed over and the search moves on.
        const std::string_view rest = name.substr(slash + 1);
        for (GameObject* root : roots) {
            std::vector<GameObject*> tree;
            collect(*root, tree);
            for (GameObject* o : tree) {
                if (o->name() != head) {
                    continue;
                }
                Transform* t = o->transform().find(rest);
                if (t != nullptr && !t->gameObject().destroyed() &&
                    (includeInactive || t->gameObject().activeInHierarchy())) {
                    return &t->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (GameObject* root : roots) {
        std::vector<GameObject*> tree;
        collect(*root, tree);
        for (GameObject* o : tree) {
            if (o->name() == name && (includeInactive || o->activeInHierarchy())) {
                return o;
            }
        }
    }
    return nullptr;
}

GameObject* World::find(std::string_view name) const {
    // The screen's objects come first, so one of them hides a persistent object of the same name.
    if (GameObject* o = findIn(screenRoots(), name, false)) {
        return o;
    }
    return findIn(persistentRoots(), name, false);
}

GameObject* World::findIncludingInactive(std::string_view name) const {
    if (GameObject* o = findIn(screenRoots(), name, true)) {
        return o;
    }
    return findIn(persistentRoots(), name, true);
}

std::vector<GameObject*> World::all() const {
    std::vector<GameObject*> out;
    for (GameObject* root : roots_) {
        collect(*root, out);
    }
    return out;
}

std::vector<GameObject*> World::screenRoots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        if (!r->persistent_ && !r->destroyed_) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<GameObject*> World::persistentRoots() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_) {
        if (r->persistent_ && !r->destroyed_) {
            out.push_back(r);
        }
    }
    return out;
}

void World::endBuild() {
    assert(building_ > 0);
    // Builds nest: instantiate() called inside another build leaves the count above zero, and the
    // outermost endBuild() wakes everything.
    if (--building_ > 0) {
        return;
    }
    // Awake runs for the whole batch once every object of it exists.
    auto pending = std::exchange(pendingAwake_, {});
    for (Component* c : pending) {
        runAwake(*c);
    }
}

void World::queueAwake(Component& component) {
    if (building_ > 0) {
        // A component may be queued more than once during a build; it is kept once, in its first
        // place.
        if (std::find(pendingAwake_.begin(), pendingAwake_.end(), &component) ==
            pendingAwake_.end()) {
            pendingAwake_.push_back(&component);
        }
        return;
    }
    runAwake(component);
}

void World::runAwake(Component& c) {
    // A component on an inactive object is left unwoken here, so a later call can still wake it.
    if (c.awoken_ || c.destroyed_ || c.owner_->destroyed_ || !c.owner_->activeInHierarchy()) {
        return;
    }
    // Set before the hook, so a call coming back in does not wake it twice and an awake that
    // throws is not tried again.
    c.awoken_ = true;
    guarded(app_, c, "awake", [&] { c.awake(); });
    // Checked after awake, which may itself have disabled or destroyed the component.
    if (c.enabled_ && !c.destroyed_) {
        guarded(app_, c, "onEnable", [&] { c.onEnable(); });
    }
}

void World::forEachComponent(const std::function<void(Component&)>& fn) {
    // Snapshot: hooks may create and destroy objects.
    std::vector<Component*> list;
    for (GameObject* o : all()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (auto& c : o->components_) {
            list.push_back(c.get());
        }
    }
    std::vector<std::weak_ptr<GameObject>> owners;
    owners.reserve(list.size());
    for (Component* c : list) {
        owners.push_back(c->owner_->weak());
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Holding the owner keeps it in memory while the hook runs. The state is checked again for
        // each entry because earlier hooks may have changed it; objects created during the pass
        // wait for the next one.
        auto owner = owners[i].lock();
        Component* c = list[i];
        if (!owner || owner->destroyed_ || c->destroyed_ || !c->enabled_ || !c->awoken_ ||
            !owner->activeInHierarchy()) {
            continue;
        }
        fn(*c);
    }
}

void World::startPending() {
    forEachComponent([&](Component& c) {
        if (!c.started_) {
            // Set before the call, so start is not repeated even when it throws.
            c.started_ = true;
            guarded(app_, c, "start", [&] { c.start(); });
        }
    });
}

void World::fixedUpdate() {
    forEachComponent([&](Component& c) {
        if (c.started_) {
            guarded(app_, c, "fixedUpdate", [&] { c.fixedUpdate(); });
        }
    });
}

void World::update() {
    forEachComponent([&](Component& c) {
        if (c.started_) {
            guarded(app_, c, "update", [&] { c.update(); });
        }
    });
}

void World::lateUpdate() {
    forEachComponent([&](Component& c) {
        if (c.started_) {
            guarded(app_, c, "lateUpdate", [&] { c.lateUpdate(); });
        }
    });
}

void World::rootChanged(GameObject& object, bool wasRoot, bool isRoot) {
    if (wasRoot && !isRoot) {
        std::erase(roots_, &object);
    } else if (!wasRoot && isRoot) {
        roots_.push_back(&object);
    }
}

size_t World::rootIndex(const GameObject& object) const {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    // An object that is not a root gives roots_.size(), one past the last index.
    return static_cast<size_t>(it - roots_.begin());
}

void World::setRootIndex(GameObject& object, size_t index) {
    // The index counts positions without the object itself. With roots A, B, C, moving A to 2
    // leaves B, C and then gives B, C, A; an index of 9 is cut to 2 and does the same.
    std::erase(roots_, &object);
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

} // namespace engine
