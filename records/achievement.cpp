// Achievement: start-up of the records screen, the requests of its controls, the panels, the
// message and the way back to the menu. The rank cards are in achievement_cards.cpp.
//
// [SECTION] Start and requests
// [SECTION] The filter
// [SECTION] Sorting
// [SECTION] Panels, message, menu
#include "records/achievement.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/scene/animator.h"
#include "engine/screens.h"
#include "engine/services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world.h"
#include "persistent/android_caller.h"
#include "persistent/settings.h"
#include "persistent/word_sets.h"

#include <algorithm>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>

namespace lexidice {

// ---------------------------------------------------------------------------------------
// [SECTION] Start and requests

namespace {

void setShown(const engine::WeakObject& o, bool shown) {
    if (auto p = o.lock()) {
        p->setActive(shown);
    }
}

void setMarker(const engine::WeakObject& o, bool on) {
    if (auto p = o.lock()) {
        if (auto* anim = p->getComponent<engine::Animator>()) {
            anim->setEnabled(on);
        }
    }
}

/// Clears a flag for the length of a scope, whatever leaves it.
struct ScopedFlag {
    explicit ScopedFlag(bool& f) : flag(f) { flag = true; }
    ~ScopedFlag() { flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;
    bool& flag;
};

using Request = void (*)(Achievement&);

/// The screen's buttons fill the bottom tenth of the window: notices stand over them.
constexpr float kAboveTheButtons = 0.1f;
/// The room between the top of the screen's buttons and a notice, a share of the window.
constexpr float kNoticeGap = 0.01f;

} // namespace

Achievement::Achievement() {
    expose("defQB", [](Component& self, const nlohmann::json& args) {
        if (args.is_array() && !args.empty() && args[0].is_string()) {
            static_cast<Achievement&>(self).defQB(args[0].get<std::string>());
        }
    });
    expose("showPanel", [](Component& self, const nlohmann::json& args) {
        if (args.is_array() && !args.empty() && args[0].is_number()) {
            static_cast<Achievement&>(self).showPanel(args[0].get<int>());
        }
    });
}

// The records store belongs to one screen's run: a copy starts without one.
Achievement::Achievement(const Achievement& other)
    : ComponentOf(other), userid(other.userid), isLock(other.isLock), choices(other.choices),
      isrmsingle(other.isrmsingle), isrmmulti(other.isrmmulti), where(other.where),
      whereArgs(other.whereArgs), orderby(other.orderby) {}

Achievement::~Achievement() = default;

engine::GameObject* Achievement::find(const char* name) const {
    return app().world().findIncludingInactive(name);
}

void Achievement::start() {
    try {
        setBannerShown(app(), false);
    } catch (const std::exception& e) {
        app().log().error(std::string("DREVAN ERROR ") + e.what());
    }
    auto look = [this](const char* name) {
        engine::GameObject* o = find(name);
        return o != nullptr ? o->weak() : engine::WeakObject();
    };
    app().services().setNoticeFloor(kAboveTheButtons);
    orderby = ' ';
    a = std::make_unique<AState>(app());
    rmdlg = look("RMDLG");
    prdlg = look("PRDLG");
    fillWordSetChoice();
    defQB("qbwhere");
    listRecords();
    spsel = look("SPSEL");
    mpsel = look("MPSEL");
    vbhb = look("VBHB");
    alldir = look("ALLDIR");
    tqb = look("QB");
    rmscrest = look("rmscrest");
    rmmcrest = look("rmmcrest");
    spfirehand = look("spfirehand");
    mpfirehand = look("mpfirehand");
    msgpan = look("MSG_PAN");
    for (engine::WeakObject* o : {&rmscrest, &rmmcrest, &tqb, &msgpan, &rmdlg, &prdlg}) {
        setShown(*o, false);
    }
    // The store reads the markers to learn what to remove: they show the choices from the start.
    setMarker(spfirehand, isrmsingle);
    setMarker(mpfirehand, isrmmulti);
}

void Achievement::onDestroy() {
    app().services().setNoticeFloor(0.0f);
}

RecordsFilter Achievement::filter() const {
    return RecordsFilter{where, whereArgs, orderby, otry};
}

void Achievement::defQB(const std::string& def) {
    if (isLock) {
        return;
    }
    static const std::map<std::string, Request, std::less<>> kRequests{
        {"qbhidedir", [](Achievement& s) { s.hideArrows(); }},
        {"qbsingleplayer",
         [](Achievement& s) {
             s.switchFilter(s.choices.issingleplayer, s.choices.ismultiplayer, s.spsel);
         }},
        {"qbmultiplayer",
         [](Achievement& s) {
             s.switchFilter(s.choices.ismultiplayer, s.choices.issingleplayer, s.mpsel);
         }},
        {"qbdir15",
         [](Achievement& s) { s.switchFilter(s.choices.isdir15, s.choices.isdir255, s.vbhb); }},
        {"qbdir255",
         [](Achievement& s) { s.switchFilter(s.choices.isdir255, s.choices.isdir15, s.alldir); }},
        {"qbtimlim",
         [](Achievement& s) {
             s.switchLimit(s.choices.timlim, s.choices.notimlim, "qbtimlim_btn");
         }},
        {"qbnotimlim",
         [](Achievement& s) {
             s.switchLimit(s.choices.notimlim, s.choices.timlim, "qbnotimlim_btn");
         }},
        {"qberrlim",
         [](Achievement& s) {
             s.switchLimit(s.choices.errlim, s.choices.noerrlim, "qberrlim_btn");
         }},
        {"qbnoerrlim",
         [](Achievement& s) {
             s.switchLimit(s.choices.noerrlim, s.choices.errlim, "qbnoerrlim_btn");
         }},
        {"qbusername", [](Achievement& s) { s.chooseUser(); }},
        {"qbwordset", [](Achievement& s) { s.chooseWordSet(); }},
        {"qbwhere", [](Achievement& s) { s.qbwhere(); }},
        {"qbok",
         [](Achievement& s) {
             s.listRecords();
             s.showPanel(0);
         }},
        {"rmsingle",
         [](Achievement& s) {
             s.app().log().info(std::string("isrmsingle ") + (s.isrmsingle ? "True" : "False"));
             s.switchRemoval(s.isrmsingle, s.isrmmulti, s.rmscrest, s.spfirehand);
         }},
        {"rmmulti",
         [](Achievement& s) {
             s.switchRemoval(s.isrmmulti, s.isrmsingle, s.rmmcrest, s.mpfirehand);
         }},
        {"rmconfirmation",
         [](Achievement& s) {
             s.removeRecords();
             s.showPanel(1);
         }},
        {"tomenu", [](Achievement& s) { s.startTask(s.tomenu()); }},
    };
    if (const SortColumn* column = sortColumn(def)) {
        sortBy(*column);
    } else if (const auto it = kRequests.find(def); it != kRequests.end()) {
        it->second(*this);
    }
    app().log().info(def + " activate.");
}

// ---------------------------------------------------------------------------------------
// [SECTION] The filter

void Achievement::qbwhere() {
    std::optional<std::string> player;
    if (userid != 0) {
        engine::GameObject* list = find("QBUSERS");
        auto* users = list != nullptr ? list->getComponent<engine::Dropdown>() : nullptr;
        if (users != nullptr && userid > 0 &&
            static_cast<std::size_t>(userid) < users->options().size()) {
            player = users->options()[static_cast<std::size_t>(userid)];
        } else {
            app().log().warning("Records: no player " + std::to_string(userid) + " in QBUSERS");
        }
    }
    WhereClause w = buildWhere(choices, player);
    where = std::move(w.where);
    whereArgs = std::move(w.args);
    chosenName_ = player.value_or("");
    app().log().warning(where);
}

void Achievement::chooseUser() {
    // The store's refill of the list moves its selection too; that is not the player's choice.
    if (listing_) {
        return;
    }
    engine::GameObject* list = find("QBUSERS");
    if (auto* users = list != nullptr ? list->getComponent<engine::Dropdown>() : nullptr) {
        userid = users->value();
    }
    qbwhere();
}

void Achievement::fillWordSetChoice() {
    engine::GameObject* list = find("QBWORDS");
    auto* sets = list != nullptr ? list->getComponent<engine::Dropdown>() : nullptr;
    if (sets == nullptr) {
        return;
    }
    std::vector<std::string> names{kAllWordSets};
    for (const WordSet& set : wordSets()) {
        names.emplace_back(set.name);
    }
    sets->clearOptions();
    sets->addOptions(names);
}

void Achievement::chooseWordSet() {
    engine::GameObject* list = find("QBWORDS");
    auto* sets = list != nullptr ? list->getComponent<engine::Dropdown>() : nullptr;
    if (sets == nullptr) {
        return;
    }
    const auto all = wordSets();
    const int chosen = sets->value();
    choices.wordset.reset();
    if (chosen > 0 && static_cast<std::size_t>(chosen) <= all.size()) {
        choices.wordset = all[static_cast<std::size_t>(chosen - 1)].number;
    }
    qbwhere();
}

void Achievement::listRecords() {
    if (!a) {
        return;
    }
    {
        ScopedFlag guard(listing_);
        a->loadStats(filter());
    }
    keepChosenPlayer();
    fitListHeight();
}

void Achievement::removeRecords() {
    if (!a) {
        return;
    }
    {
        ScopedFlag guard(listing_);
        a->removeUStat(filter());
    }
    const int before = userid;
    keepChosenPlayer();
    if (before != 0 && userid == 0) {
        // The filtered player has no records left: the list shows every player again.
        qbwhere();
        listRecords();
        return;
    }
    fitListHeight();
}

// The columns are one content under the list's scroll view: it grows with the records so that
// they scroll together, and never shrinks below its height in the screen file.
void Achievement::fitListHeight() {
    engine::GameObject* list = find("list");
    engine::GameObject* column = find("score");
    auto* rect = list != nullptr ? list->getComponent<engine::RectTransform>() : nullptr;
    auto* text = column != nullptr ? column->getComponent<engine::Text>() : nullptr;
    if (rect == nullptr || text == nullptr || !a) {
        return;
    }
    if (listMinHeight_ < 0) {
        listMinHeight_ = rect->sizeDelta.y;
    }
    constexpr float kLineSpacing = 1.25f; // the font's line height per unit of size, rounded up
    const float needed =
        static_cast<float>(a->rcnt) * static_cast<float>(text->fontSize) * kLineSpacing;
    rect->sizeDelta.y = std::max(listMinHeight_, needed);
}

// Under a larger text size the buttons take more of the window (two rows of them in a tall one);
// a notice keeps to the room above the highest.
void Achievement::keepNoticesAboveTheButtons() {
    float floor = kAboveTheButtons;
    for (const char* name : {"panel0_btn", "panel1_btn", "panel2_btn", "tomenu_btn"}) {
        engine::GameObject* button = find(name);
        const auto* rect =
            button != nullptr ? button->getComponent<engine::RectTransform>() : nullptr;
        if (rect != nullptr) {
            floor = std::max(floor, rect->anchorMax.y + kNoticeGap);
        }
    }
    app().services().setNoticeFloor(floor);
}

// The listing selects "ALL USERS" in the refilled list; the filter still names the chosen
// player, so the list shows that player again (found by name: removals shift the indices).
void Achievement::keepChosenPlayer() {
    if (userid == 0) {
        return;
    }
    engine::GameObject* list = find("QBUSERS");
    auto* users = list != nullptr ? list->getComponent<engine::Dropdown>() : nullptr;
    if (users == nullptr) {
        return;
    }
    const auto& names = users->options();
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i] == chosenName_) {
            userid = static_cast<int>(i);
            users->setValueWithoutNotify(userid);
            return;
        }
    }
    userid = 0;
}

void Achievement::switchFilter(bool& flag, bool partner, engine::WeakObject& mark) {
    if (!switchUnderRule(flag, partner)) {
        showPanel(3);
    }
    setShown(mark, flag);
    qbwhere();
}

void Achievement::switchLimit(bool& flag, bool partner, const char* toggle) {
    if (!switchUnderRule(flag, partner)) {
        showPanel(3);
        engine::GameObject* o = find(toggle);
        if (auto* t = o != nullptr ? o->getComponent<engine::Toggle>() : nullptr) {
            // Without notice: the toggle's change would send this request again.
            t->setIsOnWithoutNotify(true);
        }
    }
    qbwhere();
}

void Achievement::switchRemoval(bool& flag, bool partner, engine::WeakObject& cross,
                                engine::WeakObject& marker) {
    if (!switchUnderRule(flag, partner)) {
        showPanel(3);
        return;
    }
    setShown(cross, !flag);
    setMarker(marker, flag);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Sorting

bool* Achievement::sortFlag(std::string_view request) {
    static const std::map<std::string_view, bool Achievement::*> kFlags{
        {"otry", &Achievement::otry},       {"oscores", &Achievement::oscores},
        {"onames", &Achievement::onames},   {"osize", &Achievement::osize},
        {"oerrors", &Achievement::oerrors}, {"otime", &Achievement::otime},
        {"orules", &Achievement::orules},   {"opos", &Achievement::opos}};
    const auto it = kFlags.find(request);
    return it != kFlags.end() ? &(this->*(it->second)) : nullptr;
}

void Achievement::hideArrows() {
    for (const SortColumn& c : sortColumns()) {
        engine::GameObject* o = find(std::string(c.caption).c_str());
        if (auto* t = o != nullptr ? o->getComponent<engine::Text>() : nullptr) {
            t->text.clear();
        }
    }
}

void Achievement::sortBy(const SortColumn& column) {
    hideArrows();
    bool* flag = sortFlag(column.request);
    if (flag == nullptr) {
        return;
    }
    SortStep step = pressSort(column, *flag);
    engine::GameObject* o = find(std::string(column.caption).c_str());
    if (auto* t = o != nullptr ? o->getComponent<engine::Text>() : nullptr) {
        t->text = step.arrow;
    }
    orderby = std::move(step.orderby);
    listRecords();
}

// ---------------------------------------------------------------------------------------
// [SECTION] Panels, message, menu

void Achievement::showPanel(int show) {
    if (isLock) {
        return;
    }
    switch (show) {
    case 0:
        togglePanel(tqb, &isQBPan);
        break;
    case 1:
        togglePanel(rmdlg, &isRmPan);
        break;
    case 2:
        togglePanelCards();
        break;
    case 3:
        startTask(showMSG(kAtLeastOne, 2));
        break;
    default:
        app().log().error("There isn't submenu panel with such index!");
    }
}

void Achievement::togglePanel(engine::WeakObject& panel, bool* shown) {
    if (auto p = panel.lock()) {
        p->setActive(!p->activeSelf());
        *shown = p->activeSelf();
    }
}

engine::Task Achievement::showMSG(std::string s, int time) {
    auto panel = msgpan.lock();
    if (!panel) {
        co_return;
    }
    panel->setActive(true);
    for (engine::Transform* child : panel->transform().children()) {
        if (child->gameObject().name() == "msg") {
            if (auto* t = child->gameObject().getComponent<engine::Text>()) {
                t->text = s;
            }
        }
    }
    panel.reset();
    if (time == -1) {
        co_await engine::Seconds{2.0};
        co_return;
    }
    while (time > 0) {
        co_await engine::Seconds{1.0};
        --time;
    }
    setShown(msgpan, false);
}

engine::Task Achievement::tomenu() {
    app().log().info("tomenu");
    if (a) {
        // closeDB returns once the close is acknowledged, so the menu may follow at once.
        a->closeDB();
        if (a->ac != nullptr) {
            a->ac->waiticks().clear();
        }
    }
    app().screens().load("Scenes/menu");
    co_return;
}

} // namespace lexidice
