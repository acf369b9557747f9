// Resources: loads assets by name ("Prefabs/c0_0", "mwnn", "Sprites/GAMEL").
#pragma once

#include <filesystem>
#include <vector>

namespace engine {

class App;

class Resources {
public:
    Resources(App& app, std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

private:
    App& app_;
    std::vector<std::filesystem::path> roots_;
};

} // namespace engine
