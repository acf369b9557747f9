/*
 * Maps type names to factories so that components can be made from strings; adding a name again
 * replaces its factory, and names() is sorted because the map is.
 */
#include "component_registry.h"

namespace engine {

void ComponentRegistry::add(std::string typeName, Factory factory) {
    factories_[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view typeName) const {
    // The map's transparent comparator lets a string_view be looked up directly.
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::has(std::string_view typeName) const {
    return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& entry : factories_) {
        out.push_back(entry.first);
    }
    return out;
}

} // namespace engine
