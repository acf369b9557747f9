// ScreenLoader: builds one screen file, a batch of objects at a time, outside
// the world, then swaps it in for the current screen's objects. Anything wrong
// in the file is a LoadError naming file and object; the world is not touched
// until activate() has resolved every binding and reference.
#pragma once

#include "object_builder.h"
#include "screen_load_context.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class App;

class ScreenLoader {
public:
    /// Loads the screen `name` ("Scenes/menu"); the file is read on the first step.
    ScreenLoader(App& app, std::string name);

    const std::string& name() const { return name_; }
    /// Reads the file (first call) or builds up to `budget` objects; true once
    /// every object is built. Throws LoadError.
    bool step(size_t budget);
    bool built() const { return parsed_ && pending_.empty(); }
    /// Share of the screen built, 0 to 1.
    float progress() const;
    /// Resolves bindings and references, destroys the current screen's objects
    /// (persistent ones stay) and brings the new ones in; awake runs once all
    /// are in. Throws LoadError, and then nothing has changed.
    void activate();

private:
    void parse();

    App& app_;
    std::string name_;
    std::string file_;
    nlohmann::json doc_;
    bool parsed_ = false;
    size_t total_ = 0;
    size_t done_ = 0;
    ScreenLoadContext context_;
    ObjectBuilder builder_;
    std::vector<ObjectBuilder::Item> pending_; ///< a stack: the next item is at the back
};

} // namespace engine
