// ComponentRegistry: makes components by type name, for screens and prefabs.
// Each App has its own; the engine's types and the game's are registered at start.
#pragma once

#include "component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    void add(std::string typeName, Factory factory);
    template <typename T> void add() {
        add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    /// Null when no type of that name is registered.
    std::unique_ptr<Component> make(std::string_view typeName) const;
    bool has(std::string_view typeName) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

} // namespace engine
