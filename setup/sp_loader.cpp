// SPLoader: the setup screen's options, the name, starting the match and going back.
#include "setup/sp_loader.h"

#include "dict_version.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "match/board_code.h"
#include "match/field_size.h"
#include "persistent/settings.h"
#include "persistent/settings_object.h"
#include "persistent/word_sets.h"
#include "setup/quick_match.h"
#include "setup/setup_rules.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <variant>

namespace lexidice {

namespace {

constexpr const char* kLastNameKey = "lastname";
constexpr const char* kLastWordSetKey = "last_wordset";
constexpr const char* kDefaultName = "Player 1";
constexpr const char* kMenuScreen = "Scenes/menu";

} // namespace

SPLoader::SPLoader() {
    expose("chgFSize", &SPLoader::chgFSize);
    expose("chgDensity", &SPLoader::chgDensity);
    expose("chgHint", &SPLoader::chgHint);
    expose("chgSlash", &SPLoader::chgSlash);
    expose("chErrLim", &SPLoader::chErrLim);
    expose("chTimLim", &SPLoader::chTimLim);
    expose("chgWordSet", &SPLoader::chgWordSet);
    expose("onName", &SPLoader::onName);
    expose("StartSP", &SPLoader::StartSP);
    expose("onBoardCode", &SPLoader::onBoardCode);
    expose("back2menu", &SPLoader::back2menu);
    expose("showLoadPan", &SPLoader::showLoadPan);
    expose("delSave", &SPLoader::delSave);
    expose("selSave", [](Component& self, const nlohmann::json& args) {
        if (!args.is_array() || args.empty() || !args[0].is_number_integer()) {
            throw std::runtime_error("selSave takes the entry's index");
        }
        static_cast<SPLoader&>(self).selSave(args[0].get<int>());
    });
}

void SPLoader::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    for (const auto& [key, value] : fields.items()) {
        if (!loadOption(key, value)) {
            throw std::runtime_error("unknown field " + key);
        }
    }
}

// ---- the screen's start ----

// Runs once the whole screen exists, before its first frame, so the controls work from the
// first frame on. A quick match adds the component in code and then sets its options.
void SPLoader::awake() {
    engine::App& a = app();
    // The match screen needs the persistent "settings" (sound, device bridge, banner); the
    // menu makes it, and a run that opens this screen first gets it here.
    ensureSettingsObject(a);
    try {
        lookUpObjects();
    } catch (const std::exception& e) {
        a.log().error(std::string("DREVAN ERROR ") + e.what());
    }
    setBannerShown(a, false); // logs its own failure
    isLoading = false;
    density = 0.15f;
    a.world().dontDestroyOnLoad(gameObject());
    t_lim_val = -1;
    const std::string last = a.prefs().getString(kLastNameKey);
    pname = last.empty() ? kDefaultName : last;
    showName();
    showWordSets();
}

void SPLoader::lookUpObjects() {
    engine::World& w = app().world();
    auto weak = [&w](const char* name) {
        engine::GameObject* o = w.findIncludingInactive(name);
        return o == nullptr ? engine::WeakObject() : o->weak();
    };
    hint_mode = weak("hint_mode");
    dir_mode = weak("dir_mode");
    error_limitation = weak("error_limitation");
    time_limitation = weak("time_limitation");
    conditions_cap = weak("conditions_cap");
    lense_im = weak("lense_im");
    ingame_time = weak("ingame_time");
    found_cap = weak("found_cap");
    pbar = weak("pbar");
    // A screen file cannot give an image its type (the key names the component), so the
    // progress bar is made a filled one here.
    if (auto* bar = component<engine::Image>(pbar)) {
        bar->type = engine::ImageType::Filled;
        bar->fillMethod = engine::FillMethod::Horizontal;
    }
    fsize = weak("fsize");
    // The field sizes the slider offers are the ones the match can play.
    if (auto* slider = component<engine::Slider>(fsize)) {
        slider->setWholeNumbers(true);
        slider->setMinValue(static_cast<float>(kSmallestField));
        slider->setMaxValue(static_cast<float>(kLargestField));
    }
    fden = weak("fden");
    ferror = weak("ferror");
    ftime = weak("ftime");
    fldsz_cap = weak("fldsz_cap");
    fden_cap = weak("fden_cap");
    err_cap = weak("err_cap");
    time_cap = weak("time_cap");
    allowhints = weak("allowhints");
    allowslash = weak("allowslash");
    Placeholder = weak("Placeholder");
    player = weak("player");
    lg_panel = weak("lg_panel");
    wordset_dd = weak("wordset_dd");
    code_fld = weak("code_fld");
    code_msg = weak("code_msg");
}

void SPLoader::showName() {
    setText(Placeholder, pname);
}

void SPLoader::showWordSets() {
    const WordSet* last = wordSet(app().prefs().getInt(kLastWordSetKey, 0));
    wordset = last != nullptr ? last->number : 0;
    auto* choice = component<engine::Dropdown>(wordset_dd);
    if (choice == nullptr) {
        return;
    }
    std::vector<std::string> names;
    for (const WordSet& s : wordSets()) {
        names.emplace_back(s.name);
    }
    choice->clearOptions();
    choice->addOptions(names);
    choice->setValueWithoutNotify(static_cast<int>(wordSetIndex(wordset)));
}

void SPLoader::chgWordSet() {
    const auto* choice = component<engine::Dropdown>(wordset_dd);
    const auto sets = wordSets();
    if (choice == nullptr || choice->value() < 0 ||
        static_cast<std::size_t>(choice->value()) >= sets.size()) {
        return;
    }
    wordset = sets[static_cast<std::size_t>(choice->value())].number;
    app().prefs().setInt(kLastWordSetKey, wordset);
}

engine::GameObject* SPLoader::object(const engine::WeakObject& weak) const {
    auto o = weak.lock();
    return o == nullptr || o->destroyed() ? nullptr : o.get();
}

void SPLoader::setText(const engine::WeakObject& weak, const std::string& text) const {
    if (auto* t = component<engine::Text>(weak)) {
        t->text = text;
    }
}

void SPLoader::setSprite(const engine::WeakObject& weak, int index) const {
    if (auto* image = component<engine::Image>(weak)) {
        image->sprite = app().resources().sprite("Sprites/GAMEL", index);
    }
}

// ---- options ----

void SPLoader::chgFSize() {
    if (auto* s = component<engine::Slider>(fsize)) {
        fieldsz = static_cast<int>(s->value());
        setText(fldsz_cap, sizeCaption(fieldsz));
    }
}

void SPLoader::chgDensity() {
    if (auto* s = component<engine::Slider>(fden)) {
        density = s->value();
        setText(fden_cap, densityCaption(density));
    }
}

void SPLoader::chgHint() {
    allow_hints = !allow_hints;
    setSprite(allowhints, allow_hints ? hinton : hintoff);
    app().log().info(std::string("allow_hints: ") + (allow_hints ? "true" : "false"));
}

void SPLoader::chgSlash() {
    allow_slash = !allow_slash;
    setSprite(allowslash, allow_slash ? diagon : diagoff);
}

void SPLoader::chErrLim() {
    if (auto* s = component<engine::Slider>(ferror)) {
        const int v = static_cast<int>(s->value());
        e_lim_val = errorLimit(v);
        setText(err_cap, errorsCaption(v));
    }
}

void SPLoader::chTimLim() {
    auto* s = component<engine::Slider>(ftime);
    if (s == nullptr) {
        return;
    }
    const int v = snapMinutes(static_cast<int>(std::lround(s->value())));
    // Without notifying: the snapped value is what this call goes on to show.
    s->setValueWithoutNotify(static_cast<float>(v));
    t_lim_val = s->value();
    if (t_lim_val <= 0) {
        t_lim_val = -1;
    }
    setText(time_cap, timeLimitCaption(static_cast<int>(s->value())));
}

void SPLoader::onName() {
    try {
        engine::GameObject* p = object(player);
        if (p == nullptr) {
            throw std::runtime_error("no name field text 'player'");
        }
        auto* field =
            p->transform().parent() == nullptr
                ? nullptr
                : p->transform().parent()->gameObject().getComponent<engine::InputField>();
        auto* text = p->getComponent<engine::Text>();
        const std::string typed = field != nullptr  ? field->text()
                                  : text != nullptr ? text->text.str()
                                                    : "";
        if (typed.empty()) {
            return;
        }
        const std::string upper = upperName(typed);
        if (field != nullptr) {
            field->setTextWithoutNotify(upper);
        } else if (text != nullptr) {
            text->text = upper;
        }
        pname = upper;
        app().prefs().setString(kLastNameKey, upper);
    } catch (const std::exception& e) {
        pname = kDefaultName;
        app().log().error(std::string("onName: ") + e.what());
    }
}

void SPLoader::onBoardCode() {
    takeBoardCode();
}

bool SPLoader::takeBoardCode() {
    const auto* field = component<engine::InputField>(code_fld);
    const std::string typed = field != nullptr ? field->text() : "";
    if (typed.find_first_not_of(" -") == std::string::npos) {
        setText(code_msg, "");
        return true;
    }
    const auto board = decodeBoardCode(typed, kDictionaryVersion);
    if (const auto* error = std::get_if<BoardCodeError>(&board)) {
        setText(code_msg, "<color=#FF8080>" + error->message + "</color>");
        app().log().info("Board code refused: " + error->message);
        return false;
    }
    const BoardCode& b = std::get<BoardCode>(board);
    applyBoardCode(b, *this);
    setText(code_msg, "Plays the board " + describeBoard(b) + ".");
    return true;
}

// ---- starting and leaving ----

void SPLoader::StartSP() {
    if (!is_continue && !takeBoardCode()) {
        // The reason stands under the field; starting another board instead would hide it.
        return;
    }
    if (is_continue) {
        if (loaded_file.empty()) {
            if (selection_save >= 0) {
                // A game is chosen but could not be read: say so rather than do nothing.
                app().services().showNotice(kUnreadableSave, 3.0);
            }
            return;
        }
        // Only a load that starts takes the progress bar onto the panel: moved there for
        // nothing, it would stay inside the panel once it closes.
        engine::GameObject* bar = object(pbar);
        engine::GameObject* panel = object(lg_panel);
        if (bar != nullptr && panel != nullptr) {
            bar->transform().setParent(&panel->transform(), false);
        }
    }
    startTask(LoadSP());
}

engine::Task SPLoader::LoadSP() {
    op = app().screens().loadAsync(kMatchScreen);
    isLoading = true;
    co_await engine::NextFrame{};
}

void SPLoader::update() {
    if (!entries_.empty()) {
        // The window may change shape while the panel is open: the strip follows its width.
        sizeContent();
        showVisiblePreviews();
    }
    if (!isLoading || op == nullptr) {
        return;
    }
    if (op->isDone()) {
        isLoading = false;
        return;
    }
    if (auto* bar = component<engine::Image>(pbar)) {
        bar->setFillAmount(op->progress());
    }
}

void SPLoader::back2menu() {
    engine::App& a = app();
    a.screens().load(kMenuScreen);
    a.world().destroy(gameObject());
}

} // namespace lexidice
