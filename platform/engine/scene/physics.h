// Physics: ray casts against box colliders.
#pragma once

namespace engine {

class App;

class Physics {
public:
    explicit Physics(App& app) : app_(app) {}

private:
    App& app_;
};

} // namespace engine
