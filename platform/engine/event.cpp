#include "event.h"

#include "app.h"

namespace engine {

void Event::invoke(const nlohmann::json& value) const {
    // Copies: a handler may replace this event's bindings or listeners.
    const auto bindings = bindings_;
    const auto listeners = listeners_;
    for (const Binding& b : bindings) {
        auto object = b.object.lock();
        if (!object || object->destroyed() || b.component == nullptr) {
            continue; // the target has gone with its screen
        }
        b.component->invoke(b.call, b.args ? *b.args : value);
    }
    for (const Listener& l : listeners) {
        l(value);
    }
}

} // namespace engine
