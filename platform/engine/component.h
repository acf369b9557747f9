// Component: behaviour attached to a GameObject. The frame loop calls the
// lifecycle hooks; screens bind controls to a component's named operations.
#pragma once

#include "task.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class App;
class GameObject;
class Transform;
class LoadContext;

class Component {
public:
    /// An operation a screen can bind a control to; `args` is a JSON array.
    using Operation = std::function<void(Component&, const nlohmann::json& args)>;

    Component() = default;
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    App& app() const;
    bool attached() const { return owner_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// The type name screens use ("Text", "Cmgr").
    virtual std::string_view typeName() const = 0;
    /// A copy for Instantiate: the component's values, no tasks, not attached.
    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// Reads the component's fields from a screen file. Bad values are errors
    /// (std::runtime_error with the field's name); the loader adds file and object.
    virtual void load(const nlohmann::json& fields, LoadContext& context);

    /// Starts a task owned by this component; its first step runs at once.
    TaskId startTask(Task task);
    void stopTask(TaskId id);
    void stopAllTasks();

    const Operation* operation(std::string_view name) const;
    std::vector<std::string> operationNames() const;
    /// Calls the named operation; false when this component has none of that name.
    bool invoke(std::string_view name, const nlohmann::json& args);

protected:
    /// Copies only the values; the copy belongs to no object yet.
    Component(const Component& other) : enabled_(other.enabled_), operations_(other.operations_) {}

    /// Registers a bindable operation. Call from the constructor.
    void expose(std::string name, Operation op);
    template <typename Derived> void expose(std::string name, void (Derived::*method)()) {
        expose(std::move(name), [method](Component& self, const nlohmann::json&) {
            (static_cast<Derived&>(self).*method)();
        });
    }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::shared_ptr<const std::vector<std::pair<std::string, Operation>>> operations_;
};

/// Gives a component type its name and copy-based clone. `Base` is Component or an abstract
/// component that a lower layer declares for the layers above to provide.
template <typename Derived, typename Base = Component> class ComponentOf : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "Base must be a component");

public:
    std::string_view typeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

} // namespace engine
