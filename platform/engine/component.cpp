/*
 * Links a component to its owning object and, through it, to the app. transform(), app() and the
 * task calls all dereference owner_, so they need an attached component. Named operations sit in a
 * shared table that is replaced, not edited, so copies of a component can share it cheaply.
 */
#include "component.h"

#include "app.h"
#include "game_object.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

Component::~Component() {
    // A component without an owner cannot have started tasks, since startTask reaches the
    // scheduler through the owner.
    if (owner_ != nullptr) {
        owner_->app().tasks().stopOwner(this);
    }
}

Transform& Component::transform() const {
    return owner_->transform();
}

App& Component::app() const {
    return owner_->app();
}

void Component::setEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    // The flag is already stored, so nothing is lost by returning here:
    // GameObject::propagateActive tests enabled_ when the object's active state next changes.
    if (owner_ == nullptr || !awoken_ || !owner_->activeInHierarchy()) {
        return;
    }
    try {
        on ? onEnable() : onDisable();
    } catch (const std::exception& e) {
        app().log().errorf("{}.{} failed: {}", typeName(), on ? "onEnable" : "onDisable", e.what());
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ != nullptr && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::load(const nlohmann::json& /*fields*/, LoadContext& /*context*/) {}

TaskId Component::startTask(Task task) {
    return app().tasks().start(this, std::move(task));
}

void Component::stopTask(TaskId id) {
    app().tasks().stop(id);
}

void Component::stopAllTasks() {
    app().tasks().stopOwner(this);
}

void Component::expose(std::string name, Operation op) {
    // Clones may hold the same table, so the change goes into a fresh copy and leaves theirs as it
    // was.
    auto table =
        operations_ ? std::make_shared<std::vector<std::pair<std::string, Operation>>>(*operations_)
                    : std::make_shared<std::vector<std::pair<std::string, Operation>>>();
    // Exposing a name again replaces the earlier operation, so a derived constructor can override
    // its base's.
    std::erase_if(*table, [&](const auto& entry) { return entry.first == name; });
    table->emplace_back(std::move(name), std::move(op));
    operations_ = std::move(table);
}

const Component::Operation* Component::operation(std::string_view name) const {
    if (!operations_) {
        return nullptr;
    }
    for (const auto& [n, op] : *operations_) {
        if (n == name) {
            // Points into the current table; a later expose on this component swaps that table and
            // may leave the pointer dangling.
            return &op;
        }
    }
    return nullptr;
}

std::vector<std::string> Component::operationNames() const {
    std::vector<std::string> names;
    if (operations_) {
        for (const auto& entry : *operations_) {
            names.push_back(entry.first);
        }
    }
    return names;
}

bool Component::invoke(std::string_view name, const nlohmann::json& args) {
    const Operation* op = operation(name);
    if (op == nullptr) {
        return false;
    }
    (*op)(*this, args);
    return true;
}

} // namespace engine
