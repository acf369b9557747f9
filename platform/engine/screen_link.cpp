/*
 * Lets data open a screen: the constructor exposes a "load" action, load reads the default screen
 * name, and open picks the target and passes it to the app's screens.
 */
#include "screen_link.h"

#include "app.h"
#include "game_object.h"
#include "screens.h"

#include <nlohmann/json.hpp>

namespace engine {

ScreenLink::ScreenLink() {
    // Captures nothing and works on the component it is handed, so the action is not tied to one
    // instance.
    expose("load", [](Component& self, const nlohmann::json& args) {
        static_cast<ScreenLink&>(self).open(args);
    });
}

void ScreenLink::load(const nlohmann::json& fields, LoadContext& /*context*/) {
    if (auto it = fields.find("screen"); it != fields.end()) {
        if (!it->is_string()) {
            throw std::runtime_error("field screen: must be a screen name");
        }
        screen = it->get<std::string>();
    }
}

void ScreenLink::open(const nlohmann::json& args) {
    std::string target = screen;
    // ["Menu"] overrides the default screen; an empty array or a value that is no array keeps it.
    if (args.is_array() && !args.empty()) {
        if (!args[0].is_string()) {
            app().log().errorf("ScreenLink on {}: load takes a screen name, got {}",
                               gameObject().name(), args.dump());
            return;
        }
        target = args[0].get<std::string>();
    }
    // An empty string given as argument also ends here and does not fall back to the default.
    if (target.empty()) {
        app().log().errorf("ScreenLink on {}: no screen to load", gameObject().name());
        return;
    }
    app().screens().load(target);
}

} // namespace engine
