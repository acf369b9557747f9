/*
 * Turns the text of --lobby into a checked LobbyLaunch and then works the lobby screen from it.
 * Parsing throws on bad input before anything in the app is touched. The preparation step must run
 * before the lobby screen is loaded: it puts the name and the ready wish in the shared state, may
 * set the node's bind address and leaves a lasting object behind. That object's component polls on
 * update until a lobby manager exists, makes the host or join choices once, and then waits for the
 * ready button.
 */
#include "net/lobby_launch.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/world.h"
#include "net/lobby_manager.h"
#include "net/lobby_player.h"
#include "net/lobby_shared.h"
#include "netlayer/node.h"

#include <charconv>
#include <fmt/format.h>

namespace lexidice {

namespace {

// The whole value must parse: "6x" stops at the x, so p falls short of the end and it is refused,
// as are an empty value and a leading space or plus sign. T chooses the number form, so "2.5"
// fails for an int. A value too large for T, such as 70000 for a 16-bit port, fails through ec.
// Both bounds are themselves allowed.
template <typename T> T number(const std::string& key, const std::string& value, T lo, T hi) {
    T v{};
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || p != value.data() + value.size() || v < lo || v > hi) {
        throw LobbyLaunchError(
            fmt::format("--lobby: {} wants a number from {} to {}, not '{}'", key, lo, hi, value));
    }
    return v;
}

bool onOff(const std::string& key, const std::string& value) {
    if (value == "on") {
        return true;
    }
    if (value == "off") {
        return false;
    }
    throw LobbyLaunchError(fmt::format("--lobby: {} wants on or off, not '{}'", key, value));
}

void setSlider(engine::App& app, const char* name, float value) {
    if (engine::GameObject* o = app.world().findIncludingInactive(name)) {
        if (auto* s = o->getComponent<engine::Slider>()) {
            s->setValue(value);
        }
    }
}

// Invokes onEndEdit by hand after setting the text, so listeners that wait for finished typing get
// the new value. A missing object or component is passed over without a message.
void setField(engine::App& app, const char* name, const std::string& text) {
    if (engine::GameObject* o = app.world().findIncludingInactive(name)) {
        if (auto* f = o->getComponent<engine::InputField>()) {
            f->setText(text);
            f->onEndEdit.invoke(nlohmann::json::array({text}));
        }
    }
}

} // namespace

LobbyLaunch parseLobbyLaunch(const std::string& text) {
    LobbyLaunch l;
    bool role = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last item start becomes size + 1, which ends the loop: for "host,port=80" (12
        // characters) it goes 0, 5, 13. Empty items, as from a doubled or trailing comma, are
        // skipped.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) {
            continue;
        }
        const std::size_t eq = item.find('=');
        // Without an equals sign find gives npos and the whole item becomes the key. eq is kept to
        // tell "ready" from "ready=", which ends as an unknown key.
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        if (key == "host" && eq == std::string::npos) {
            l.host = true;
            role = true;
        } else if (key == "join") {
            // Splits at the last colon; without one the whole value is the address and the port
            // stays as it was. join and port write the same field, so the later one in the text
            // wins.
            const std::size_t colon = value.rfind(':');
            l.address = value.substr(0, colon);
            if (colon != std::string::npos) {
                l.port = number<std::uint16_t>("join's port", value.substr(colon + 1), 1, 65535);
            }
            if (l.address.empty()) {
                throw LobbyLaunchError("--lobby: join wants ADDRESS[:PORT]");
            }
            role = true;
        } else if (key == "port") {
            l.port = number<std::uint16_t>(key, value, 1, 65535);
        } else if (key == "players") {
            l.players = number(key, value, 2, 6);
        } else if (key == "size") {
            l.size = number(key, value, 3, 12);
        } else if (key == "density") {
            l.density = number(key, value, 0.1f, 0.5f);
        } else if (key == "errors") {
            l.errors = number(key, value, 0, 10);
        } else if (key == "minutes") {
            l.minutes = number(key, value, 0, 60);
        } else if (key == "hints") {
            l.hints = onOff(key, value);
        } else if (key == "diagonals") {
            l.diagonals = onOff(key, value);
        } else if (key == "lan") {
            l.lan = onOff(key, value);
        } else if (key == "name") {
            l.name = value;
        } else if (key == "ready" && eq == std::string::npos) {
            l.ready = true;
        } else {
            throw LobbyLaunchError("--lobby: unknown key '" + item + "'");
        }
    }
    if (!role) {
        throw LobbyLaunchError("--lobby wants host or join=ADDRESS[:PORT]");
    }
    return l;
}

std::string prepareLobbyLaunch(engine::App& app, const LobbyLaunch& launch) {
    LobbyShared& shared = LobbyShared::of(app);
    shared.automation.name = launch.name;
    shared.automation.ready = launch.ready;
    netlayer::Node& node = netlayer::Node::of(app);
    // This has to be set before the node starts, which LobbyAutostart brings about later.
    if (!launch.lan) {
        node.settings().bindAddress = {127, 0, 0, 1};
    }
    engine::GameObject& holder = app.world().create("lobby_autostart");
    // The holder is made before the lobby screen loads and has to survive that load to find the
    // manager.
    app.world().dontDestroyOnLoad(holder);
    holder.addComponent<LobbyAutostart>().launch = launch;
    return LobbyManager::kLobbyScreen;
}

void LobbyAutostart::update() {
    engine::App& a = app();
    LobbyManager* m = LobbyManager::s_Singleton(a);
    if (m == nullptr) {
        return;
    }
    if (!started_) {
        // Set before the work, so a host start that fails is not tried again on the next update.
        started_ = true;
        if (launch.host) {
            m->client_or_server(0);
            // The sliders are filled before chgMPValues(0), which reads them back into the
            // manager's options and the node's limits.
            setSlider(a, "p_cnt_sld", static_cast<float>(launch.players));
            setSlider(a, "fld", static_cast<float>(launch.size));
            setSlider(a, "den", launch.density);
            setSlider(a, "e_lim_sld", static_cast<float>(launch.errors));
            setSlider(a, "t_lim_sld", static_cast<float>(launch.minutes));
            m->chgMPValues(0);
            // Cases 1 and 2 flip a flag rather than set it, so they are called when wish and flag
            // differ: hints=on against a false flag makes one flip, against a true flag none.
            if (launch.hints != m->allow_hints) {
                m->chgMPValues(1);
            }
            if (launch.diagonals != m->allow_slash) {
                m->chgMPValues(2);
            }
            setField(a, "InputPort", std::to_string(launch.port));
            m->PlayAndHost();
        } else {
            m->client_or_server(1);
            setField(a, "InputField", launch.address);
            setField(a, "InputPort", std::to_string(launch.port));
            m->Join();
        }
    }
    if (!launch.ready || readied_) {
        return;
    }
    // A local player whose row, name or visible button is still absent is passed over and looked
    // at again on the next update.
    for (LobbyPlayer* p : lobbyPlayers(a)) {
        engine::GameObject* row = p->row();
        if (!p->isLocalPlayer() || row == nullptr || p->playerName.get().empty()) {
            continue;
        }
        engine::Transform* ready = row->transform().find("ready");
        if (ready != nullptr && LobbyManager::shown(&ready->gameObject())) {
            readied_ = true;
            p->OnReadyClicked();
        }
    }
}

} // namespace lexidice
