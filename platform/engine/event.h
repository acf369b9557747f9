// Event: what a control does when it fires. It holds the screen file's
// bindings (an operation of a component on a named object) and listeners added
// in code; both can be removed and replaced.
#pragma once

#include "game_object.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Binding {
    std::string target; ///< object name (or path) in the screen
    std::string call;   ///< operation name on one of its components
    /// Fixed arguments; when absent, the event's own value is passed (a slider's value).
    std::optional<nlohmann::json> args;
    // Filled when the screen has been built.
    WeakObject object;
    Component* component = nullptr;
};

class Event {
public:
    using Listener = std::function<void(const nlohmann::json& value)>;

    /// Fires every binding, then every listener, in the order added. `value` is
    /// the event's own argument list (a JSON array; empty for a click).
    void invoke(const nlohmann::json& value = nlohmann::json::array()) const;

    void addBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void addListener(std::function<void()> listener) {
        listeners_.push_back([l = std::move(listener)](const nlohmann::json&) { l(); });
    }
    /// Removes the listeners added in code (bindings from the screen file stay).
    void removeAllListeners() { listeners_.clear(); }
    /// Removes the screen file's bindings as well.
    void clear() {
        bindings_.clear();
        listeners_.clear();
    }
    std::vector<Binding>& bindings() { return bindings_; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    bool empty() const { return bindings_.empty() && listeners_.empty(); }

private:
    std::vector<Binding> bindings_;
    std::vector<Listener> listeners_;
};

} // namespace engine
