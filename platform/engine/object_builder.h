// ObjectBuilder: makes objects from their JSON description (an object of a
// screen file or a prefab) outside the world, so that a half-built screen is
// never seen, updated or found. Roots are kept inactive until activateInto()
// hands them to the world; awake then runs once every object of the batch exists.
// Objects never handed over are freed with the builder.
#pragma once

#include "prefab.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;
class GameObject;
class ScreenLoadContext;
class Transform;
class World;

class ObjectBuilder {
public:
    /// One object still to build: its description, the file it is written in,
    /// and the parent it goes under (null for a root).
    struct Item {
        const nlohmann::json* desc = nullptr;
        std::string file;
        GameObject* parent = nullptr;
        std::string parentPath;
        int prefabDepth = 0;
    };

    ObjectBuilder(App& app, ScreenLoadContext& context) : app_(app), context_(context) {}
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    /// Builds the item's object and returns its children, in order, to build
    /// next; a prefab instance is built whole. Throws LoadError.
    std::vector<Item> buildOne(const Item& item);
    /// Builds the item and everything under it; returns the object. Throws LoadError.
    GameObject& buildTree(const Item& item);

    /// Objects described by `desc` and its descendants, prefab instances counting one.
    static size_t count(const nlohmann::json& desc);

    /// A built object by name or path ("Parent/Child"), inactive ones too; null when none.
    GameObject* find(std::string_view name) const;
    bool empty() const { return made_.empty(); }
    /// The first built root.
    GameObject* firstRoot() const { return roots_.empty() ? nullptr : roots_.front().object.get(); }

    /// Puts every built root into `world` (under its parent, if it was given one)
    /// and activates it as its description says; awake runs when all are in.
    void activateInto(World& world);

private:
    struct Root {
        std::shared_ptr<GameObject> object;
        bool active = true;
    };

    GameObject& makeObject(const Item& item);
    GameObject& makePrefabInstance(const Item& item);
    /// Reads name, active, layer, tag and the transform values that `desc` gives.
    void applyHeader(GameObject& object, const nlohmann::json& desc, bool isRoot);
    void addComponents(GameObject& object, const nlohmann::json& list);
    std::string pathOf(const Item& item, const std::string& name) const;

    App& app_;
    ScreenLoadContext& context_;
    std::vector<std::shared_ptr<GameObject>> made_;
    std::vector<Root> roots_;
    std::vector<std::shared_ptr<const Prefab>> prefabs_; ///< keeps their descriptions alive
};

/// First object named `name` (or a path) in the trees of `roots`, depth first,
/// inactive objects too; null when none.
GameObject* findInTrees(const std::vector<GameObject*>& roots, std::string_view name);

} // namespace engine
