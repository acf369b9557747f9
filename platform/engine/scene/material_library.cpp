/*
 * Answers from the cache when the name is known, and otherwise reads the JSON through Resources,
 * builds the material and caches it, so later calls get the same pointer.
 */
#include "material_library.h"

#include "engine/app.h"
#include "engine/resources.h"

namespace engine {

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    std::shared_ptr<Material> material;
    Resources& resources = app_.resources();
    if (auto json = resources.json(name)) {
        try {
            const auto slash = name.rfind('/');
            // "Materials/mat_A" gives "mat_A" as the fallback name; a name without a slash is used
            // whole.
            const std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
            material = std::make_shared<Material>(
                Material::fromJson(*json, stem, [&](const std::string& texture) {
                    return resources.texture(texture);
                }));
        } catch (const std::exception& e) {
            app_.log().errorf("material '{}': {}", name, e.what());
        }
    }
    // Null is stored as well: that entry is what keeps the next get from reading again.
    cache_.emplace(name, material);
    return material;
}

void MaterialLibrary::add(const std::string& name, std::shared_ptr<Material> material) {
    cache_.insert_or_assign(name, std::move(material));
}

} // namespace engine
