/*
 * Drives a screen change from request to swap through the single slot pending_. request() fills
 * the slot, beforeFrame() builds part of a background load, and afterFrame() empties the slot into
 * finish(), which activates the screen, completes the handle and calls the listeners. loadNow()
 * goes the same way without waiting for a frame. Loading errors end in the handle and the log
 * instead of reaching the caller as exceptions. Prefabs bypass the slot: instantiate() builds,
 * resolves and activates within one call.
 */
#include "screens.h"

#include "app.h"
#include "game_object.h"
#include "object_builder.h"
#include "resources.h"
#include "screen_link.h"
#include "screen_load_context.h"
#include "screen_loader.h"

#include <cassert>

namespace engine {

struct Screens::Pending {
    // Shared with whoever asked for the load, so it stays readable after this Pending is gone.
    std::shared_ptr<AsyncLoad> handle;
    std::unique_ptr<ScreenLoader> loader;
    bool background = false;
};

Screens::Screens(App& app) : app_(app) {
    // The engine's own screen component; the UI and scene types register elsewhere.
    app_.registry().add<ScreenLink>();
}

// Defined here because unique_ptr needs the complete Pending type to destroy it.
Screens::~Screens() = default;

void Screens::fail(AsyncLoad& handle, const std::string& error) {
    handle.error_ = error;
    handle.done_ = true;
    app_.log().errorf("cannot load screen {}: {}", handle.screen(), error);
}

std::shared_ptr<AsyncLoad> Screens::request(std::string name, bool background) {
    // The old handle is marked done with an error, so code waiting on it does not wait forever.
    // Its loader is freed when pending_ is overwritten below.
    if (pending_) {
        auto& old = *pending_->handle;
        old.error_ = "replaced by a load of " + name + " before it happened";
        old.done_ = true;
        app_.log().infof("screen load {} {}", old.screen(), old.error_);
    }
    auto pending = std::make_unique<Pending>();
    // Copies the name; the next line moves it away, so these two must keep their order.
    pending->handle = std::make_shared<AsyncLoad>(name);
    pending->loader = std::make_unique<ScreenLoader>(app_, std::move(name));
    pending->background = background;
    auto handle = pending->handle;
    pending_ = std::move(pending);
    return handle;
}

std::shared_ptr<AsyncLoad> Screens::load(std::string name) {
    return request(std::move(name), false);
}

std::shared_ptr<AsyncLoad> Screens::loadAsync(std::string name) {
    return request(std::move(name), true);
}

std::optional<std::string> Screens::loadNow(std::string name) {
    assert(!inFrame_ && "loadNow replaces objects the frame may be using; use load() in a frame");
    auto handle = request(std::move(name), false);
    // Emptied before finish(), so a load requested by the new screen's awake or by a listener
    // lands in a free slot and stays pending.
    auto pending = std::move(pending_);
    if (!finish(*pending)) {
        return handle->error();
    }
    return std::nullopt;
}

// The caller must have moved `pending` out of pending_ first, because code run from here may
// request another load and overwrite that slot.
bool Screens::finish(Pending& pending) {
    AsyncLoad& handle = *pending.handle;
    try {
        pending.loader->activate();
    } catch (const std::exception& e) {
        fail(handle, e.what());
        return false;
    }
    // Set after activation, so during the new screen's awake current() still names the previous
    // screen; listeners already see the new name.
    current_ = handle.screen();
    handle.progress_ = 1.0f;
    handle.done_ = true;
    app_.log().infof("screen {} loaded", current_);
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        // Caught one by one: a listener that throws neither stops the others nor turns the
        // finished load into a failure.
        try {
            listener(current_);
        } catch (const std::exception& e) {
            app_.log().errorf("screen change listener failed: {}", e.what());
        }
    }
    return true;
}

void Screens::beforeFrame() {
    inFrame_ = true;
    // Only an unfinished background load has work here. A plain load is built in one go in
    // afterFrame().
    if (!pending_ || !pending_->background || pending_->loader->built()) {
        return;
    }
    try {
        pending_->loader->step(objectsPerFrame_);
        // The last tenth is the swap itself, which waits for the safe point.
        pending_->handle->progress_ = 0.9f * pending_->loader->progress();
    } catch (const std::exception& e) {
        // The handle is reached through pending_, so it has to be filled in before the reset.
        fail(*pending_->handle, e.what());
        pending_.reset();
    }
}

void Screens::afterFrame() {
    // allowActivation() holds back background loads only; a plain load goes ahead at the first
    // safe point.
    if (pending_ && (!pending_->background ||
                     (pending_->loader->built() && pending_->handle->allowActivation()))) {
        // Taken out first: the new screen's awake may already ask for the next change.
        auto pending = std::move(pending_);
        finish(*pending);
    }
    // Cleared last, so a loadNow() made from the new screen's awake still trips the assertion.
    inFrame_ = false;
}

void Screens::dropPending() {
    pending_.reset();
}

int Screens::addChangeListener(ChangeListener listener) {
    // Ids start at 1 and are not reused after a removal. The map is ordered by id, so listeners
    // run in the order they were added.
    const int id = ++nextListener_;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Screens::removeChangeListener(int id) {
    listeners_.erase(id);
}

GameObject* Screens::instantiate(std::string_view prefabName, Transform* parent) {
    auto prefab = app_.resources().prefab(prefabName);
    return prefab ? instantiate(*prefab, parent) : nullptr;
}

GameObject* Screens::instantiate(const Prefab& prefab, Transform* parent) {
    // A context and builder of its own keep this apart from a screen load that is half built.
    ScreenLoadContext context(app_);
    ObjectBuilder builder(app_, context);
    try {
        std::string parentPath = parent != nullptr ? parent->gameObject().name() : std::string();
        GameObject& root = builder.buildTree({&prefab.root, prefab.file, nullptr, parentPath, 1});
        World& world = app_.world();
        context.resolve([&](std::string_view target) -> GameObject* {
            // The prefab's own objects come first, so a name that also exists in the world, as
            // with a second copy of the prefab, binds inside this copy.
            if (GameObject* o = builder.find(target)) {
                return o;
            }
            return world.findIncludingInactive(target);
        });
        // Done before activation, so awake already finds the root under its parent.
        if (parent != nullptr) {
            root.transform().setParent(parent, false);
        }
        builder.activateInto(world);
        return &root;
    } catch (const std::exception& e) {
        app_.log().errorf("cannot instantiate {}: {}", prefab.name, e.what());
        return nullptr;
    }
}

} // namespace engine
