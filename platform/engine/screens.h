// Screens: loads a screen file by name, replacing the current screen's objects
// and keeping the persistent ones, and builds prefabs into the world.
//
// A requested screen change happens at the frame's safe point (afterFrame, once
// the end-of-frame waits have run), so a load asked for inside a task or a
// button handler never pulls objects from under the frame. A background load
// builds the new screen a batch of objects per frame in beforeFrame, outside the
// world, while the current screen keeps running. One change is pending at a
// time: a later request replaces an earlier one that has not happened yet.
#pragma once

#include "async_load.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class App;
class GameObject;
class ScreenLoader;
class Transform;
struct Prefab;

class Screens {
public:
    using ChangeListener = std::function<void(const std::string& screen)>;

    explicit Screens(App& app);
    ~Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    /// Replaces the screen with `name` ("Scenes/menu") at this frame's safe point.
    std::shared_ptr<AsyncLoad> load(std::string name);
    /// Builds `name` over the coming frames and then replaces the screen with it.
    std::shared_ptr<AsyncLoad> loadAsync(std::string name);
    /// Replaces the screen at once; only between frames (start-up, the headless
    /// driver, tests). Returns the error, logged as well; nullopt on success.
    std::optional<std::string> loadNow(std::string name);

    /// Builds prefab `name` ("Prefabs/c0_0") under `parent` (null: a root of the
    /// current screen); awake runs before this returns. Null, with a logged error, on failure.
    GameObject* instantiate(std::string_view prefabName, Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);

    /// The loaded screen's name ("Scenes/menu"); empty before the first load.
    const std::string& current() const { return current_; }
    /// A change has been requested and has not happened or failed yet.
    bool loading() const { return pending_ != nullptr; }
    /// How many objects a background load builds per frame (at least 1).
    void setObjectsPerFrame(size_t n) { objectsPerFrame_ = n == 0 ? 1 : n; }

    /// Called after every screen change, once the new screen's awake has run.
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

    /// Runs at the start of a frame (background loads make progress here).
    void beforeFrame();
    /// Runs after the end-of-frame waits: a requested screen change happens here.
    void afterFrame();
    /// Gives up a pending change and frees what it built (the App's teardown).
    void dropPending();

private:
    struct Pending;

    std::shared_ptr<AsyncLoad> request(std::string name, bool background);
    /// Builds what is left, activates; true on success. Errors go to the handle and the log.
    bool finish(Pending& pending);
    void fail(AsyncLoad& handle, const std::string& error);

    App& app_;
    std::string current_;
    std::unique_ptr<Pending> pending_;
    size_t objectsPerFrame_ = 64;
    bool inFrame_ = false;
    int nextListener_ = 0;
    std::map<int, ChangeListener> listeners_;
};

} // namespace engine
