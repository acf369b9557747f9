// ScreenLoadContext: the LoadContext the screen loader hands to components. It
// remembers where the loader is reading (file, object, component) so that every
// message names it, and keeps the bindings and object references until every
// object exists; resolve() then fills them in or fails naming the first it cannot.
#pragma once

#include "load_context.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScreenLoadContext final : public LoadContext {
public:
    /// Finds a binding's or reference's target by name or path; null when none.
    using Lookup = std::function<GameObject*(std::string_view)>;

    explicit ScreenLoadContext(App& app) : app_(app) {}

    App& app() override { return app_; }
    Resources& resources() override;
    const std::string& file() const override { return at_.file; }
    void bind(Event& event, const nlohmann::json& json) override;
    void objectRef(const std::string& name, std::function<void(GameObject&)> set) override;

    void setFile(std::string file) { at_.file = std::move(file); }
    /// The object being read, as a path from its root ("Canvas/Panel/title").
    void setObject(std::string path);
    /// The component being read and its fields (null once it is done).
    void setComponent(std::string type, const nlohmann::json* fields);
    /// "FILE: object 'PATH', component TYPE" for the current place.
    std::string where() const { return at_.describe(); }

    /// Connects every binding and reference; throws LoadError for the first
    /// unknown object or operation. Call once, when every object exists.
    void resolve(const Lookup& lookup);

private:
    struct Location {
        std::string file;
        std::string object;
        std::string component;
        std::string field;
        std::string describe() const;
    };
    struct PendingBinding {
        Event* event;
        size_t index;
        Location at;
    };
    struct PendingRef {
        std::string name;
        std::function<void(GameObject&)> set;
        Location at;
    };

    std::string fieldOf(const nlohmann::json& value) const;

    App& app_;
    Location at_;
    const nlohmann::json* fields_ = nullptr;
    std::vector<PendingBinding> bindings_;
    std::vector<PendingRef> refs_;
};

} // namespace engine
