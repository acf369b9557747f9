/*
 * Builds the objects depth first from an explicit stack instead of by recursion, so work can stop
 * after one object and go on in a later call. The first step() parses the file and fills the
 * stack; later ones pop an item, build it and push its children. activate() builds what is left,
 * resolves names, and then swaps the objects in the world. Stack items point into doc_, so the
 * document must not change while items are pending.
 */
#include "screen_loader.h"

#include "app.h"
#include "game_object.h"
#include "load_error.h"
#include "resources.h"

#include <fmt/format.h>
#include <fstream>

namespace engine {

ScreenLoader::ScreenLoader(App& app, std::string name)
    : app_(app), name_(std::move(name)), context_(app), builder_(app, context_) {}

void ScreenLoader::parse() {
    const auto file = app_.resources().screenFile(name_);
    if (!file) {
        std::string roots;
        for (const auto& r : app_.resources().roots()) {
            roots += (roots.empty() ? "" : ", ") + r.string();
        }
        // The 7 is the length of "Scenes/": "Scenes/menu" is reported as screens/menu.json.
        throw LoadError(fmt::format("screen '{}' not found (looked for screens/{}.json under {})",
                                    name_, name_.starts_with("Scenes/") ? name_.substr(7) : name_,
                                    roots.empty() ? "no asset roots" : roots));
    }
    file_ = file->string();
    std::ifstream in(*file);
    try {
        doc_ = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(fmt::format("{}: malformed JSON: {}", file_, e.what()));
    }
    // A document that is not an object gets end() as well, so it fails the same test as a missing
    // key.
    const auto objects = doc_.is_object() ? doc_.find("objects") : doc_.end();
    if (objects == doc_.end() || !objects->is_array()) {
        throw LoadError(fmt::format("{}: a screen file is {{\"objects\": [...]}}", file_));
    }
    for (const auto& [key, value] : doc_.items()) {
        // Keys that begin with // are skipped, so a file can carry remarks.
        if (key != "objects" && !key.starts_with("//")) {
            throw LoadError(fmt::format("{}: unknown key '{}'", file_, key));
        }
    }
    // Pushed in reverse so that the first object ends at the back and is built first: A, B, C are
    // stored as C, B, A.
    for (auto it = objects->rbegin(); it != objects->rend(); ++it) {
        pending_.push_back({&*it, file_, nullptr, {}, 0});
        total_ += ObjectBuilder::count(*it);
    }
    parsed_ = true;
}

bool ScreenLoader::step(size_t budget) {
    // The reading step builds nothing, whatever the budget, and returns true at once for an empty
    // object list.
    if (!parsed_) {
        parse();
        return built();
    }
    for (size_t n = 0; n < budget && !pending_.empty(); ++n) {
        ObjectBuilder::Item item = std::move(pending_.back());
        pending_.pop_back();
        auto children = builder_.buildOne(item);
        ++done_;
        // Children go on top in reverse order, so an object's whole subtree is built before its
        // next sibling.
        pending_.insert(pending_.end(), std::make_move_iterator(children.rbegin()),
                        std::make_move_iterator(children.rend()));
    }
    return built();
}

float ScreenLoader::progress() const {
    if (!parsed_) {
        return 0.0f;
    }
    // Reading the file counts as one object's worth of work.
    return static_cast<float>(done_ + 1) / static_cast<float>(total_ + 1);
}

void ScreenLoader::activate() {
    // The cast gives the largest size_t, so the budget never ends a round. The loop is still
    // needed: on a loader that was never stepped, the first call only parses.
    while (!step(static_cast<size_t>(-1))) {
    }
    World& world = app_.world();
    // Targets are this screen's objects first, then the persistent ones; the
    // screen being replaced is never a target.
    context_.resolve([&](std::string_view target) -> GameObject* {
        if (GameObject* o = builder_.find(target)) {
            return o;
        }
        return findInTrees(world.persistentRoots(), target);
    });
    world.destroyScreenObjects();
    builder_.activateInto(world);
    app_.clock().markLevelLoad();
}

} // namespace engine
