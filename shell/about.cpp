/*
 * Runs a screen with a set of information panels and a yes-or-no choice on personalized ads. The
 * constructor exposes the operations that the screen's controls call with JSON arguments; a call
 * whose first argument is missing or of the wrong type does nothing. When the screen starts, weak
 * references to the panels are stored and the panels hidden, and closePan later works on those
 * references. Both consent and to_menu end by loading the menu screen.
 */
#include "shell/about.h"

#include "engine/app.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/text.h"
#include "lexidice/version.h"
#include "persistent/settings.h"

#include <nlohmann/json.hpp>

namespace lexidice {

namespace {

/// The first argument of a binding when it is of type T; nullopt otherwise.
template <typename T> std::optional<T> firstArg(const nlohmann::json& args) {
    if (!args.is_array() || args.empty()) {
        return std::nullopt;
    }
    const nlohmann::json& a = args[0];
    // The JSON type must match exactly, with no conversion: for bool, [true] gives true, while [1]
    // and ["true"] give nullopt.
    if constexpr (std::is_same_v<T, bool>) {
        if (a.is_boolean()) {
            return a.get<bool>();
        }
    } else if (a.is_string()) {
        return a.get<std::string>();
    }
    return std::nullopt;
}

} // namespace

About::About() {
    expose("consent", [](Component& self, const nlohmann::json& args) {
        if (auto yes = firstArg<bool>(args)) {
            static_cast<About&>(self).consent(*yes);
        }
    });
    expose("closePan", [](Component& self, const nlohmann::json& args) {
        if (auto name = firstArg<std::string>(args)) {
            static_cast<About&>(self).closePan(*name);
        }
    });
    expose("to_uri", [](Component& self, const nlohmann::json& args) {
        if (auto addr = firstArg<std::string>(args)) {
            static_cast<About&>(self).to_uri(*addr);
        }
    });
    expose("to_menu", &About::to_menu);
}

void About::start() {
    setBannerShown(app(), false);
    engine::World& world = app().world();
    auto look = [&world](const char* name) {
        // A name that is not found gives an empty reference, which the lock checks here and in
        // closePan skip, so a screen may lack some panels.
        engine::GameObject* o = world.findIncludingInactive(name);
        return o != nullptr ? o->weak() : engine::WeakObject();
    };
    rspan = look("rspan");
    dfpan = look("dfpan");
    mppan = look("mppan");
    cmpan = look("cmpan");
    svpan = look("svpan");
    // The screen file holds a placeholder: the build knows its own version.
    if (engine::GameObject* version = world.findIncludingInactive("version")) {
        if (auto* text = version->getComponent<engine::Text>()) {
            text->text = std::string("Version ") + kVersionText;
        }
    }
    kypan = look("kypan");
    for (engine::WeakObject* panel : {&rspan, &dfpan, &mppan, &cmpan, &svpan, &kypan}) {
        if (auto o = panel->lock()) {
            o->setActive(false);
        }
    }
}

// Either answer is stored and saved before the banner is requested. Without a settings object only
// the banner request is lost: the choice is kept and the menu still loads.
void About::consent(bool yes) {
    engine::App& application = app();
    if (yes) {
        application.prefs().setInt(kPersonalizedAdsKey, 1);
        if (engine::GameObject* no = application.world().find("no")) {
            no->setActive(false);
        }
    } else {
        application.prefs().setInt(kPersonalizedAdsKey, 0);
    }
    application.prefs().save();
    engine::GameObject* holder = application.world().find("settings");
    if (Settings* st = holder != nullptr ? holder->getComponent<Settings>() : nullptr) {
        st->RequestBanner();
    } else {
        application.log().error("DREVAN ERROR no settings object");
    }
    application.screens().load("Scenes/menu");
}

// Toggles the panel rather than only closing it: after start has hidden them, a first "DIFF PANEL"
// shows dfpan and a second hides it. Names must match exactly, and an unknown one changes nothing.
void About::closePan(const std::string& panel_name) {
    engine::WeakObject* panel = panel_name == "RANKING PANEL" ? &rspan
                                : panel_name == "DIFF PANEL"  ? &dfpan
                                : panel_name == "MP PANEL"    ? &mppan
                                : panel_name == "CMP PANEL"   ? &cmpan
                                : panel_name == "SAVE PANEL"  ? &svpan
                                : panel_name == "KEYS PANEL"  ? &kypan
                                                              : nullptr;
    if (panel == nullptr) {
        return;
    }
    if (auto o = panel->lock(); o && !o->destroyed()) {
        o->setActive(!o->activeSelf());
    }
}

void About::to_uri(const std::string& addr) {
    app().services().openURL(addr);
}

void About::to_menu() {
    app().screens().load("Scenes/menu");
}

} // namespace lexidice
