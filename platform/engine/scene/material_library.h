// MaterialLibrary: the shared materials of one App, loaded once by name
// ("Materials/mat_A" from Materials/mat_A.json through Resources, textures
// included) and handed out as the same std::shared_ptr to every renderer.
#pragma once

#include "material.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class App;

class MaterialLibrary {
public:
    explicit MaterialLibrary(App& app) : app_(app) {}

    /// The shared material of that name; null, with a logged error, when it is
    /// missing or bad. A failed name is not retried until clear().
    std::shared_ptr<Material> get(const std::string& name);
    /// Makes a material known by name, replacing one loaded before (generated or test materials).
    void add(const std::string& name, std::shared_ptr<Material> material);
    /// Forgets every material (files changed on disk); renderers keep the ones they hold.
    void clear() { cache_.clear(); }

private:
    App& app_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> cache_;
};

} // namespace engine
