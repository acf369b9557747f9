/*
 * Turns a settings string into the options of an SPLoader and puts that loader into the world on
 * the object "spmgr". The parser first splits off a resume part, then hands the other pairs to
 * apply from left to right, so a later key overwrites an earlier one. A refused setting throws
 * QuickMatchError. prepareQuickMatch parses into a local loader before it touches any object,
 * which is why a bad string changes nothing in the world.
 */
#include "setup/quick_match.h"

#include "dict_version.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "match/board_code.h"
#include "match/field_size.h"
#include "match/state_limits.h"
#include "persistent/settings_object.h"
#include "persistent/word_sets.h"
#include "setup/setup_rules.h"
#include "setup/sp_loader.h"

#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <sstream>

namespace lexidice {

namespace {

// The text counts only if from_chars used all of it: "5x", an empty text and a leading space are
// refused. A value too large for T arrives through ec and gets the same message.
template <typename T> T number(const std::string& key, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        throw QuickMatchError("--match: " + key + "=" + text + " is not a number");
    }
    return value;
}

// Spellings are compared exactly, so "ON" is refused like any other word.
bool onOff(const std::string& key, const std::string& text) {
    if (text == "on" || text == "true" || text == "1") {
        return true;
    }
    if (text == "off" || text == "false" || text == "0") {
        return false;
    }
    throw QuickMatchError("--match: " + key + " takes on or off, not " + text);
}

std::string playerName(const std::string& text) {
    if (text.empty()) {
        throw QuickMatchError("--match: name must not be empty");
    }
    return upperName(text);
}

// Size and density are stored before their range is checked, so after a throw the loader can hold
// the refused value. A caller that wants to keep its old options must parse into a separate
// loader, as prepareQuickMatch does.
void apply(SPLoader& l, const std::string& key, const std::string& value) {
    if (key == "size") {
        l.fieldsz = number<int>(key, value);
        if (!isPlayableFieldSize(l.fieldsz)) {
            throw QuickMatchError(
                fmt::format("--match: size must be {} to {}", kSmallestField, kLargestField));
        }
    } else if (key == "density") {
        l.density = number<float>(key, value);
        // Written as a negated range so that NaN, which from_chars reads from "nan", fails it too.
        if (!(l.density > 0.0f && l.density <= 1.0f)) {
            throw QuickMatchError("--match: density must be above 0 and at most 1");
        }
    } else if (key == "hints") {
        l.allow_hints = onOff(key, value);
    } else if (key == "diagonals") {
        l.allow_slash = onOff(key, value);
    } else if (key == "errors") {
        // As the setup screen: 0 (or a negative count) means no limit.
        l.e_lim_val = errorLimit(number<int>(key, value));
    } else if (key == "minutes") {
        const float m = number<float>(key, value);
        // A limit a saved game could not hold back (NaN, beyond a year) is refused here.
        if (!(m <= limits::kLongestTimeLimit)) {
            throw QuickMatchError(
                fmt::format("--match: minutes must be at most {}", limits::kLongestTimeLimit));
        }
        // Zero or less becomes -1, the setup screen's value for no limit. Other values stay as
        // given, without the slider's snapping to 5: 7 remains 7.
        l.t_lim_val = m <= 0.0f ? -1.0f : m;
    } else if (key == "name") {
        l.pname = playerName(value);
    } else if (key == "words") {
        const WordSet* set = wordSetByKey(value);
        if (set == nullptr) {
            throw QuickMatchError("--match: words takes familiar, standard, large or british "
                                  "(or the set's number), not " +
                                  value);
        }
        l.wordset = set->number;
    } else if (key == "seed") {
        l.seed = number<std::uint64_t>(key, value);
    } else if (key == "code") {
        const auto board = decodeBoardCode(value, kDictionaryVersion);
        // The decoder returns either a board or an error; the error's own message is passed on
        // behind the code.
        if (const auto* error = std::get_if<BoardCodeError>(&board)) {
            throw QuickMatchError("--match: code=" + value + ": " + error->message);
        }
        applyBoardCode(std::get<BoardCode>(board), l);
    } else if (key == "resume") {
        if (value.empty()) {
            throw QuickMatchError("--match: resume needs a saved game's file");
        }
        // Whether the file can be read is the match screen's to tell, as for the browser.
        l.is_continue = true;
        // Made absolute now, so that a later change of the working directory cannot point the name
        // at another file.
        l.loaded_file = std::filesystem::absolute(value).string();
    } else {
        throw QuickMatchError(
            "--match: unknown setting " + key +
            " (size, density, hints, diagonals, errors, minutes, name, words, seed, code, resume)");
    }
}

} // namespace

void parseQuickMatch(const std::string& settings, SPLoader& loader) {
    // A saved game's file name may hold commas: "resume=" takes the rest of the string.
    std::string rest = settings;
    for (auto at = settings.find("resume="); at != std::string::npos;
         at = settings.find("resume=", at + 1)) {
        // Only a "resume=" at the start or right after a comma is the key. In "name=resume=x" the
        // character before it is '=', so the search goes on and the text stays part of the name.
        if (at == 0 || settings[at - 1] == ',') {
            apply(loader, "resume", settings.substr(at + 7));
            rest = settings.substr(0, at);
            break;
        }
    }
    std::stringstream in(rest);
    std::string item;
    while (std::getline(in, item, ',')) {
        // A leading or doubled comma yields an empty item, which is passed over.
        if (item.empty()) {
            continue;
        }
        // The first '=' splits the pair, so a value may contain further ones. "=5" has no key and
        // is refused here, while "name=" goes on with an empty value for apply to judge.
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
    // The object outlives screen changes, so one from an earlier setup may still be there, perhaps
    // inactive. It goes first, so that a lookup by name finds the new one.
    if (engine::GameObject* old = app.world().findIncludingInactive("spmgr")) {
        app.world().destroy(*old);
    }
    engine::GameObject& spmgr = app.world().create("spmgr");
    app.world().dontDestroyOnLoad(spmgr);
    SPLoader& loader = spmgr.addComponent<SPLoader>();
    // The copy must follow addComponent: SPLoader::awake sets density, time limit, name and word
    // set itself and would overwrite options set before it.
    loader.copyOptionsFrom(parsed);
    app.log().info("Quick match: size " + std::to_string(loader.fieldsz) + ", word set " +
                   std::to_string(loader.wordset) + ", player " + loader.pname);
    return kMatchScreen;
}

} // namespace lexidice
