/*
 * Turns JSON descriptions into game objects in two stages: building, where the objects belong to
 * this builder alone, and activateInto(), which passes them to the world. A plain object goes
 * through makeObject(), which applies its header values and then its components; a prefab instance
 * goes through makePrefabInstance(), which builds the prefab's tree and lays the instance's header
 * over it. The caller either steps with buildOne(), feeding back the children it returns, or calls
 * buildTree() for a whole tree. The shared context is kept pointing at the current file, object
 * and component so that errors can say where they arose.
 */
#include "object_builder.h"

#include "app.h"
#include "game_object.h"
#include "load_error.h"
#include "resource_error.h"
#include "resources.h"
#include "screen_load_context.h"

#include <array>
#include <fmt/format.h>

namespace engine {

namespace {

/// A prefab that contains itself, directly or not, would never end.
constexpr int kMaxPrefabDepth = 16;

// The keys a plain object and a prefab instance both accept. Each needs a branch in applyHeader(),
// or it would pass the unknown-key checks and then be ignored.
constexpr std::array kHeaderKeys{"name", "active", "layer", "tag", "position", "euler", "scale"};

bool isComment(const std::string& key) {
    return key.starts_with("//");
}

bool isHeaderKey(const std::string& key) {
    for (const char* k : kHeaderKeys) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

// Throws a plain runtime_error, because applyHeader() catches it and adds the file and object
// path.
glm::vec3 readVec3(const nlohmann::json& v, const char* key) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        throw std::runtime_error(fmt::format("'{}' must be an array of three numbers", key));
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Lists parents before their children. A destroyed object is left out together with everything
// below it.
void collectTree(GameObject& o, std::vector<GameObject*>& out) {
    if (o.destroyed()) {
        return;
    }
    out.push_back(&o);
    for (Transform* c : o.transform().children()) {
        collectTree(c->gameObject(), out);
    }
}

} // namespace

// For "Panel/Row/Icon" the head is "Panel", and the rest, "Row/Icon", is looked up from each
// object of that name. A "Panel" without such a descendant does not end the search, so a later one
// can still match.
GameObject* findInTrees(const std::vector<GameObject*>& roots, std::string_view name) {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (GameObject* root : roots) {
        std::vector<GameObject*> tree;
        collectTree(*root, tree);
        for (GameObject* o : tree) {
            if (o->name() != head) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return o;
            }
            Transform* t = o->transform().find(name.substr(slash + 1));
            if (t != nullptr && !t->gameObject().destroyed()) {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

// roots_ shares ownership with made_, so it is cleared first; otherwise the roots would outlive
// the loop. made_ holds parents before their children, so popping from the back releases the
// children first. After activateInto() both lists are empty and nothing is freed here.
ObjectBuilder::~ObjectBuilder() {
    // Leaves first: each unlinks from its parent as it goes.
    roots_.clear();
    while (!made_.empty()) {
        made_.pop_back();
    }
}

// For a valid description this equals the number of buildOne() calls it takes, which suits
// progress counting: a root with one plain child and one prefab instance gives 3, however large
// the prefab is.
size_t ObjectBuilder::count(const nlohmann::json& desc) {
    size_t n = 1;
    if (desc.is_object() && !desc.contains("prefab")) {
        if (auto it = desc.find("children"); it != desc.end() && it->is_array()) {
            for (const auto& child : *it) {
                n += count(child);
            }
        }
    }
    return n;
}

std::string ObjectBuilder::pathOf(const Item& item, const std::string& name) const {
    return item.parentPath.empty() ? name : item.parentPath + "/" + name;
}

// Searches only what is still held here; after activateInto() it returns null.
GameObject* ObjectBuilder::find(std::string_view name) const {
    std::vector<GameObject*> roots;
    for (const auto& r : roots_) {
        roots.push_back(r.object.get());
    }
    return findInTrees(roots, name);
}

// The returned items point into the description and at the new parent, so the JSON must stay alive
// and unchanged until they are built. A prefab instance returns no items because its whole tree is
// already made.
std::vector<ObjectBuilder::Item> ObjectBuilder::buildOne(const Item& item) {
    if (item.desc->is_object() && item.desc->contains("prefab")) {
        makePrefabInstance(item);
        return {};
    }
    GameObject& object = makeObject(item);
    std::vector<Item> children;
    // contains and at rather than find: GCC 12 reports the json iterator's internals as a
    // possible null dereference.
    if (item.desc->contains("children")) {
        const nlohmann::json& list = item.desc->at("children");
        const std::string path = pathOf(item, object.name());
        if (!list.is_array()) {
            throw LoadError(
                fmt::format("{}: object '{}': 'children' must be an array", item.file, path));
        }
        for (const auto& child : list) {
            children.push_back({&child, item.file, &object, path, item.prefabDepth});
        }
    }
    return children;
}

// Walks depth first with its own stack. Children are pushed in reverse so that they are built in
// written order: for A and B the stack gets B, then A, and A's own children are built before B.
GameObject& ObjectBuilder::buildTree(const Item& item) {
    const size_t first = made_.size();
    std::vector<Item> stack{item};
    while (!stack.empty()) {
        Item next = std::move(stack.back());
        stack.pop_back();
        auto children = buildOne(next);
        stack.insert(stack.end(), std::make_move_iterator(children.rbegin()),
                     std::make_move_iterator(children.rend()));
    }
    // The item's own object is the first one added since the start, even when the item is a prefab
    // instance whose root is itself an instance.
    return *made_[first];
}

// Checks the name and all keys before creating anything, then links the object and fills it in.
// Children are left to buildOne().
GameObject& ObjectBuilder::makeObject(const Item& item) {
    const nlohmann::json& desc = *item.desc;
    const auto nameIt = desc.is_object() ? desc.find("name") : desc.end();
    if (nameIt == desc.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        throw LoadError(fmt::format("{}: an object under '{}' has no \"name\" (or it is not a "
                                    "string)",
                                    item.file,
                                    item.parentPath.empty() ? "the root" : item.parentPath));
    }
    const std::string path = pathOf(item, nameIt->get<std::string>());
    context_.setFile(item.file);
    context_.setObject(path);
    // A misspelt key is an error rather than a silent omission; keys starting with "//" serve as
    // comments.
    for (const auto& [key, value] : desc.items()) {
        if (!isHeaderKey(key) && key != "components" && key != "children" && !isComment(key)) {
            throw LoadError(fmt::format("{}: unknown key '{}'", context_.where(), key));
        }
    }

    auto object = std::make_shared<GameObject>(app_.world(), nameIt->get<std::string>());
    // Appending here, before any child can be made, gives the parent-first order that buildTree()
    // and the destructor rely on.
    made_.push_back(object);
    if (item.parent == nullptr) {
        // A root stays inactive until the whole batch goes into the world.
        object->setActive(false);
        // The entry has to exist before applyHeader() runs, since that stores a root's "active" in
        // roots_.back(). Without that key the root will be activated.
        roots_.push_back({object, true});
    } else {
        object->transform().setParent(&item.parent->transform(), false);
    }
    // The header goes before the components, so a component being loaded finds its object already
    // named, placed and on its layer.
    applyHeader(*object, desc, item.parent == nullptr);
    if (auto it = desc.find("components"); it != desc.end()) {
        addComponents(*object, *it);
    }
    return *object;
}

// Needs a description that has "prefab", which buildOne() checks; reading a missing key of a const
// json is undefined. The prefab's root is built under the instance's parent, so the instance adds
// no object of its own.
GameObject& ObjectBuilder::makePrefabInstance(const Item& item) {
    const nlohmann::json& desc = *item.desc;
    const auto& prefabName = desc["prefab"];
    const std::string shownName =
        desc.contains("name") && desc["name"].is_string() ? desc["name"].get<std::string>() : "";
    context_.setFile(item.file);
    context_.setObject(pathOf(item, shownName.empty() ? "(prefab instance)" : shownName));
    if (!prefabName.is_string()) {
        throw LoadError(fmt::format("{}: 'prefab' must be a resource name", context_.where()));
    }
    // "components" and "children" are refused too, as an instance can change only the header
    // values of the prefab's root.
    for (const auto& [key, value] : desc.items()) {
        if (!isHeaderKey(key) && key != "prefab" && !isComment(key)) {
            throw LoadError(fmt::format("{}: unknown key '{}' (a prefab instance sets only "
                                        "name, active, layer, tag, position, euler, scale)",
                                        context_.where(), key));
        }
    }
    // Depth starts at 0 and grows by one for each prefab entered, and children inherit it.
    // Instances at depths 0 to 15 are built; one at depth 16 stops here, which ends a prefab that
    // contains itself.
    if (item.prefabDepth >= kMaxPrefabDepth) {
        throw LoadError(fmt::format("{}: prefabs nest deeper than {} (does '{}' contain itself?)",
                                    context_.where(), kMaxPrefabDepth,
                                    prefabName.get<std::string>()));
    }
    std::shared_ptr<const Prefab> prefab;
    try {
        prefab = app_.resources().requirePrefab(prefabName.get<std::string>());
    } catch (const ResourceError& e) {
        throw LoadError(fmt::format("{}: {}", context_.where(), e.what()));
    }
    prefabs_.push_back(prefab);
    GameObject& object = buildTree(
        {&prefab->root, prefab->file, item.parent, item.parentPath, item.prefabDepth + 1});
    // The instance's own values override the prefab's.
    context_.setFile(item.file);
    context_.setObject(pathOf(item, object.name()));
    // Only keys present in the instance change anything. For a root, roots_.back() is still this
    // object, because the rest of the prefab's tree has parents and adds no roots.
    applyHeader(object, desc, item.parent == nullptr);
    return object;
}

// Runs once for a plain object and again for each instance laid over it. A wrong JSON type, such
// as a number for "name", makes the json library throw, and the handler below turns that into a
// LoadError with its location.
void ObjectBuilder::applyHeader(GameObject& object, const nlohmann::json& desc, bool isRoot) {
    try {
        for (const auto& [key, value] : desc.items()) {
            if (key == "name") {
                object.setName(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    throw std::runtime_error("'active' must be true or false");
                }
                // Only recorded for now: activateInto() applies it once all roots are in the
                // world.
                if (isRoot) {
                    roots_.back().active = value.get<bool>();
                } else {
                    object.setActive(value.get<bool>());
                }
            } else if (key == "layer") {
                // 3.0 is refused as well, because the json library stores it as a floating-point
                // number.
                if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31) {
                    throw std::runtime_error("'layer' must be a whole number from 0 to 31");
                }
                object.setLayer(value.get<int>());
            } else if (key == "tag") {
                if (!value.is_string()) {
                    throw std::runtime_error("'tag' must be a string");
                }
                object.setTag(value.get<std::string>());
            } else if (key == "position") {
                object.transform().setLocalPosition(readVec3(value, "position"));
            } else if (key == "euler") {
                object.transform().setLocalEulerAngles(readVec3(value, "euler"));
            } else if (key == "scale") {
                object.transform().setLocalScale(readVec3(value, "scale"));
            }
        }
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        throw LoadError(fmt::format("{}: {}", context_.where(), e.what()));
    }
}

// Makes the components in list order. Each is created by type name, attached, enabled or disabled,
// and only then loaded from its remaining fields.
void ObjectBuilder::addComponents(GameObject& object, const nlohmann::json& list) {
    if (!list.is_array()) {
        throw LoadError(fmt::format("{}: 'components' must be an array", context_.where()));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        // A component with a field of its own named "type" (a light's kind, an image's fill
        // type) names its component type with "component" instead.
        const bool named = entry.is_object() && entry.contains("component");
        const char* typeKey = named ? "component" : "type";
        const auto type = entry.is_object() ? entry.find(typeKey) : entry.end();
        if (type == entry.end() || !type->is_string()) {
            throw LoadError(fmt::format("{}: component {} has no \"{}\" (or it is not a string)",
                                        context_.where(), i, typeKey));
        }
        const std::string typeName = type->get<std::string>();
        // Set before the component is made so that a failure names its type; there are no fields
        // to point at yet.
        context_.setComponent(typeName, nullptr);
        std::unique_ptr<Component> component;
        try {
            component = app_.registry().make(typeName);
        } catch (const std::exception& e) {
            throw LoadError(fmt::format("{}: cannot make it: {}", context_.where(), e.what()));
        }
        if (!component) {
            throw LoadError(
                fmt::format("{}: unknown component type '{}'", context_.where(), typeName));
        }
        // Works on a copy, since the description is const and a prefab's may serve several
        // instances. The type key and "enabled" are removed, leaving the component's own fields:
        // {"component": "Light", "type": "Spot"} becomes {"type": "Spot"}.
        nlohmann::json fields = entry;
        fields.erase(typeKey);
        bool enabled = true;
        if (auto it = fields.find("enabled"); it != fields.end()) {
            if (!it->is_boolean()) {
                throw LoadError(
                    fmt::format("{}: 'enabled' must be true or false", context_.where()));
            }
            enabled = it->get<bool>();
            fields.erase(it);
        }
        Component& added = object.addComponent(std::move(component));
        added.setEnabled(enabled);
        context_.setComponent(typeName, &fields);
        try {
            added.load(fields, context_);
        } catch (const LoadError&) {
            throw;
        } catch (const std::exception& e) {
            throw LoadError(fmt::format("{}: {}", context_.where(), e.what()));
        }
        // The context holds a pointer to this iteration's fields, so it is cleared before they go
        // out of scope.
        context_.setComponent({}, nullptr);
    }
}

void ObjectBuilder::activateInto(World& world) {
    world.beginBuild();
    for (auto& root : roots_) {
        world.adopt(root.object);
    }
    // A separate loop, so that no root is activated before the last one has been adopted. A root
    // described as inactive stays so.
    for (auto& root : roots_) {
        root.object->setActive(root.active);
    }
    // The world owns them now; forget them without freeing.
    roots_.clear();
    made_.clear();
    world.endBuild();
}

} // namespace engine
