// About: the information and consent screens ("Scenes/about", "Scenes/help",
// "Scenes/GDPR"). It hides the banner when its screen starts, opens and closes the five
// help panels, opens outside addresses and records the consent answer. On the about screen it
// shows the build's version.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

#include <string>

namespace lexidice {

class About : public engine::ComponentOf<About> {
public:
    static constexpr const char* kTypeName = "About";

    About();

    engine::WeakObject rspan, dfpan, mppan, cmpan, svpan;
    engine::WeakObject kypan; ///< the keys and controller buttons (Help and About)

    void start() override;

    /// Stores the answer (yes: personalised adverts allowed), asks for a new banner and
    /// goes back to the menu.
    void consent(bool yes);
    /// Opens the named panel when it is closed and closes it when open; "RANKING PANEL",
    /// "DIFF PANEL", "MP PANEL", "CMP PANEL", "SAVE PANEL", "KEYS PANEL". Other names do nothing.
    void closePan(const std::string& panel_name);
    /// Opens `addr` in the browser (web and mail addresses only).
    void to_uri(const std::string& addr);
    void to_menu();
};

} // namespace lexidice
