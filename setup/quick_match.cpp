#include "setup/quick_match.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "setup/sp_loader.h"
#include "shell/settings_object.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace lexidice {

namespace {

template <typename T> T number(const std::string& key, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        throw QuickMatchError("--match: " + key + "=" + text + " is not a number");
    }
    return value;
}

bool onOff(const std::string& key, const std::string& text) {
    if (text == "on" || text == "true" || text == "1") {
        return true;
    }
    if (text == "off" || text == "false" || text == "0") {
        return false;
    }
    throw QuickMatchError("--match: " + key + " takes on or off, not " + text);
}

std::string upperName(const std::string& text) {
    if (text.empty()) {
        throw QuickMatchError("--match: name must not be empty");
    }
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

void apply(SPLoader& l, const std::string& key, const std::string& value) {
    if (key == "size") {
        l.fieldsz = number<int>(key, value);
        if (l.fieldsz < 3 || l.fieldsz > 30) {
            throw QuickMatchError("--match: size must be 3 to 30");
        }
    } else if (key == "density") {
        l.density = number<float>(key, value);
        if (!(l.density > 0.0f && l.density <= 1.0f)) {
            throw QuickMatchError("--match: density must be above 0 and at most 1");
        }
    } else if (key == "hints") {
        l.allow_hints = onOff(key, value);
    } else if (key == "diagonals") {
        l.allow_slash = onOff(key, value);
    } else if (key == "errors") {
        // As the setup screen: 0 (or a negative count) means no limit.
        const int n = number<int>(key, value);
        l.e_lim_val = n <= 0 ? -1 : n;
    } else if (key == "minutes") {
        const float m = number<float>(key, value);
        l.t_lim_val = m <= 0.0f ? -1.0f : m;
    } else if (key == "name") {
        l.pname = upperName(value);
    } else if (key == "seed") {
        l.seed = number<std::uint64_t>(key, value);
    } else {
        throw QuickMatchError("--match: unknown setting " + key +
                              " (size, density, hints, diagonals, errors, minutes, name, seed)");
    }
}

} // namespace

void parseQuickMatch(const std::string& settings, SPLoader& loader) {
    std::stringstream in(settings);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) {
            continue;
        }
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw QuickMatchError("--match: expected key=value, got " + item);
        }
        apply(loader, item.substr(0, eq), item.substr(eq + 1));
    }
}

std::string prepareQuickMatch(engine::App& app, const std::string& settings) {
    SPLoader parsed;
    parseQuickMatch(settings, parsed);
    ensureSettingsObject(app);
    if (engine::GameObject* old = app.world().findIncludingInactive("spmgr")) {
        app.world().destroy(*old);
    }
    engine::GameObject& spmgr = app.world().create("spmgr");
    app.world().dontDestroyOnLoad(spmgr);
    SPLoader& loader = spmgr.addComponent<SPLoader>();
    loader.copyOptionsFrom(parsed);
    app.log().info("Quick match: size " + std::to_string(loader.fieldsz) + ", player " +
                   loader.pname);
    return kMatchScreen;
}

} // namespace lexidice
