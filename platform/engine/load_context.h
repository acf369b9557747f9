// LoadContext: what a component may ask of the screen loader while it reads its
// fields: resources, references to other objects of the screen, and bindings.
// References and bindings are resolved once every object of the screen exists;
// an unknown object or operation is then a load error naming file and object.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class App;
class Event;
class GameObject;
class Resources;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual App& app() = 0;
    virtual Resources& resources() = 0;
    /// The screen or prefab file being read, for messages.
    virtual const std::string& file() const = 0;
    /// Adds the bindings of `json` (one binding object or an array of them) to `event`.
    virtual void bind(Event& event, const nlohmann::json& json) = 0;
    /// Calls `set` with the object named `name` once the screen is complete.
    virtual void objectRef(const std::string& name, std::function<void(GameObject&)> set) = 0;
};

} // namespace engine
