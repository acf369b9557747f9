// Cmgr: construction, the screen-file fields, the fixed step and the lookups that the
// other cmgr_*.cpp files share.
#include "match/cmgr.h"

#include "dict_key.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/load_context.h"
#include "engine/scene/material_library.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "match/field_rules.h"
#include "persistent/colour_palette.h"
#include "persistent/settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lexidice {

namespace {

// Turns a JSON array into a colour. Three numbers get alpha 1, so [0.2, 0.8, 0.3] becomes (0.2,
// 0.8, 0.3, 1); another length, or a value that is no array, throws.
glm::vec4 colour(const nlohmann::json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        throw std::runtime_error("a colour is [r, g, b] or [r, g, b, a]");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() == 4 ? v[3].get<float>() : 1.0f};
}

} // namespace

// Registers the controller's operations by name. Those that need an argument go through a lambda
// that unpacks the JSON array and casts the component back to Cmgr.
Cmgr::Cmgr() : b(dictKey()) {
    expose("enter_btn", &Cmgr::enter_btn);
    expose("hint_on", &Cmgr::hint_on);
    expose("viewCentrify", &Cmgr::viewCentrify);
    expose("zoomEnd", &Cmgr::zoomEnd);
    expose("buttonsShow", &Cmgr::buttonsShow);
    expose("play_pause", &Cmgr::play_pause);
    expose("LoadMMenu", &Cmgr::LoadMMenu);
    expose("Reload", &Cmgr::Reload);
    expose("backToMatch", &Cmgr::backToMatch);
    expose("copyBoardCode", &Cmgr::copyBoardCode);
    expose("chooseFoundLine", &Cmgr::chooseFoundLine);
    expose("openWordList", &Cmgr::openWordList);
    expose("chooseWordListLine", &Cmgr::chooseWordListLine);
    expose("lightMissedWords", &Cmgr::lightMissedWords);
    expose("leaveWordList", &Cmgr::leaveWordList);
    expose("chooseFoundWord", [](engine::Component& self, const nlohmann::json& args) {
        // Unlike the boolean operations below, this one has no fallback: a missing or non-integer
        // place throws before the cast.
        if (!args.is_array() || args.empty() || !args[0].is_number_integer()) {
            throw std::runtime_error("chooseFoundWord takes the found word's place");
        }
        static_cast<Cmgr&>(self).chooseFoundWord(args[0].get<int>());
    });
    expose("zoom", [](engine::Component& self, const nlohmann::json& args) {
        // A missing or non-boolean argument counts as false, so it zooms out.
        const bool in = !args.empty() && args[0].is_boolean() && args[0].get<bool>();
        static_cast<Cmgr&>(self).zoom(in);
    });
    // A held zoom control repeats its step at every fixed step until released (zoomEnd).
    expose("zoomHold", [](engine::Component& self, const nlohmann::json& args) {
        auto& c = static_cast<Cmgr&>(self);
        // The && chain binds tighter than ?:, so [true] gives +1 and a missing, false or
        // non-boolean argument gives −1. It never yields 0, the value that means no control is
        // held.
        c.run.zoomHeld = !args.empty() && args[0].is_boolean() && args[0].get<bool>() ? 1 : -1;
        // The first step is taken at once; fixedUpdate adds the rest while zoomHeld stays
        // non-zero.
        c.zoom(c.run.zoomHeld > 0);
    });
    // The save dialog's buttons and the rewrite question: [true] or [false].
    expose("save_dlg", [](engine::Component& self, const nlohmann::json& args) {
        static_cast<Cmgr&>(self).save_dlg(!args.empty() && args[0].is_boolean() &&
                                          args[0].get<bool>());
    });
    expose("rewriteRecord", [](engine::Component& self, const nlohmann::json& args) {
        static_cast<Cmgr&>(self).rewriteRecord(!args.empty() && args[0].is_boolean() &&
                                               args[0].get<bool>());
    });
    expose("playerInfo", [](engine::Component& self, const nlohmann::json& args) {
        static_cast<Cmgr&>(self).playerInfo(!args.empty() && args[0].is_boolean() &&
                                            args[0].get<bool>());
    });
}

// Each key must be one of the names below: an unknown one throws, so a misspelt field in the
// screen file fails loudly instead of leaving a default in place. Fields that are absent keep
// their defaults from the header.
void Cmgr::load(const nlohmann::json& fields, engine::LoadContext& context) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "far2end") {
            far2end = colour(value);
        } else if (key == "b4middle") {
            b4middle = colour(value);
        } else if (key == "middle") {
            middle = colour(value);
        } else if (key == "nearend") {
            nearend = colour(value);
        } else if (key == "inactiveButton") {
            inactiveButton = colour(value);
        } else if (key == "mt_eng") {
            // The list is indexed by letter − 'A', so a shorter one would leave letters without a
            // material and a wrong order would show wrong letters.
            if (!value.is_array() || value.size() != 26) {
                throw std::runtime_error("field mt_eng: 26 material names, A to Z");
            }
            // Emptied first, so that loading the field again replaces the 26 entries instead of
            // appending to them.
            mt_eng.clear();
            for (const auto& name : value) {
                mt_eng.push_back(context.app().materials().get(name.get<std::string>()));
            }
        } else {
            throw std::runtime_error("unknown field " + key);
        }
    }
}

void Cmgr::start() {
    // The colour-blind palette overwrites the four clock colours, whatever they held before;
    // inactiveButton is left as it is.
    if (colourBlindPalette(app().prefs())) {
        const ClockColours& c = colourBlindClockColours();
        far2end = c[0];
        b4middle = c[1];
        middle = c[2];
        nearend = c[3];
    }
    setUpFoundListKeys();
    startUp();
}

void Cmgr::fixedUpdate() {
    // Until the field is ready only the loading badge moves: the early return keeps the hint
    // animation and a held zoom from running.
    if (!loaded) {
        pulseLoadBadge();
        return;
    }
    if (gs.allow_hints) {
        animateHint();
    }
    if (run.zoomHeld != 0) {
        zoom(run.zoomHeld > 0);
    }
}

void Cmgr::pulseLoadBadge() {
    if (load_bar == nullptr || load_bar->destroyed()) {
        return;
    }
    const float p = triangleWave(static_cast<float>(app().clock().time()), 0.5f);
    load_bar->transform().setLocalScale({1 + p, 1 + p, 1});
    // The turn is a fixed amount per call, so its speed follows the fixed step rate, while the
    // scale above follows the clock.
    load_bar->transform().rotate({0, 0, 1}, 1.0f);
}

// Pulses the button while gs.isHintable is set and the caption otherwise. Needs both objects; with
// either missing, nothing moves.
void Cmgr::animateHint() {
    engine::GameObject* button = object("hint_btn");
    engine::GameObject* caption = object("hint_cp");
    if (button == nullptr || caption == nullptr) {
        return;
    }
    const float t = static_cast<float>(app().clock().time());
    const float q = triangleWave(t / 1.5f, 0.33f);
    engine::Transform& pulsing = gs.isHintable ? button->transform() : caption->transform();
    engine::Transform& resting = gs.isHintable ? caption->transform() : button->transform();
    // Reset at each step, because the two swap roles when isHintable changes and the one now
    // resting would otherwise stay at its last pulsed size.
    resting.setLocalScale({1, 1, 1});
    pulsing.setLocalScale({0.77f + q, 0.77f + q, 0.0f});
    if (gs.isHintable) {
        button->transform().rotate({0, 0, 1}, triangleWave(2 * t, 12.0f));
    }
}

void Cmgr::startTrace(char letter) {
    // Replaces whatever word was there, so a trace needs no clearTrace before it.
    word = std::string(1, letter);
    isQueue = false;
}

void Cmgr::extendTrace(char letter) {
    word += letter;
    // Recomputed per letter: with kShortestTrace at 3, "CA" cannot be confirmed and "CAT" can.
    isQueue = word.size() >= kShortestTrace;
}

void Cmgr::clearTrace() {
    word.clear();
    isQueue = false;
}

// Looks the object up by name at each call and finds switched-off ones too, which lets setActive
// turn a hidden object on again. Callers must expect null.
engine::GameObject* Cmgr::object(const std::string& name) const {
    return app().world().findIncludingInactive(name);
}

engine::Text* Cmgr::text(const std::string& name) const {
    engine::GameObject* o = object(name);
    // Null has two causes here: no such object, or an object without a Text component.
    return o == nullptr ? nullptr : o->getComponent<engine::Text>();
}

void Cmgr::setText(const std::string& name, const std::string& value) const {
    if (engine::Text* t = text(name)) {
        t->text = value;
    } else {
        // A missing text is logged and the match goes on; setActive below skips a missing object
        // silently.
        app().log().warning("No text object " + name);
    }
}

void Cmgr::setActive(const std::string& name, bool on) const {
    if (engine::GameObject* o = object(name)) {
        o->setActive(on);
    }
}

void Cmgr::playSound(bool ambient, const std::string& name, bool loop) const {
    // Without settings the sound is skipped, so callers need no check of their own.
    if (st != nullptr) {
        st->setAudioFromRes(ambient, name, loop);
    }
}

} // namespace lexidice
