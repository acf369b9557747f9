// The menu, settings and help screens in a wide and a tall window: everything shown stays inside
// the window, and a caption never runs under the control beside it.
#include "engine/prefs.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_scale.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "shell_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using shell_testing::Game;

namespace {

// A window size in pixels.
struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {720, 1280}};

// One game serves a whole test, which opens screen after screen in it. The helpers measure
// whatever is laid out at the moment, so open, or a click followed by layout(), has to come before
// them.
class ScreenShapes : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    Game game{dir.path()};

    // The window size is set before the load, so the screen is built for that shape. The frames
    // let its objects start, and the closing layout() brings the rectangles up to date for
    // measuring.
    void open(const char* screen, Shape s) {
        game.app().input().setScreenSize(s.w, s.h);
        game.run(std::string(R"({"load": ")") + screen + R"("})");
        game.run(R"({"frames": 3})");
        game.app().ui().layout();
    }
    // The object must exist, as the result of find is dereferenced unchecked.
    engine::UiRect rectOf(const std::string& name) { return rectOf(*game.find(name)); }
    static engine::UiRect rectOf(const engine::GameObject& o) {
        return o.getComponent<engine::RectTransform>()->screenRect();
    }
    /// Every text and picture in view lies inside the window (the menu's turning rings aside:
    /// the corners of their squares are clear).
    void expectAllInside(Shape s) {
        // Rectangles are in window pixels, and half a pixel of rounding is allowed on each side.
        // Hidden objects are passed over, and so are destroyed ones still in the list.
        for (engine::GameObject* o : game.app().world().all()) {
            auto* rt = o->getComponent<engine::RectTransform>();
            const bool shown =
                o->getComponent<engine::Text>() != nullptr || o->getComponent<engine::Image>();
            const engine::Transform* parent = o->transform().parent();
            const bool ring = parent != nullptr && parent->gameObject().name() == "curves";
            if (rt == nullptr || !shown || ring || !o->activeInHierarchy() || o->destroyed()) {
                continue;
            }
            const engine::UiRect r = rt->screenRect();
            EXPECT_GE(r.min.x, -0.5f) << o->name();
            EXPECT_GE(r.min.y, -0.5f) << o->name();
            EXPECT_LE(r.max().x, s.w + 0.5f) << o->name();
            EXPECT_LE(r.max().y, s.h + 0.5f) << o->name();
        }
    }

    /// What each control Tab reaches measures, by name.
    std::map<std::string, float> stopAreas() {
        // Areas are in square window pixels. The key is the bare name, so of two stops with the
        // same name the later one counts.
        std::map<std::string, float> out;
        for (engine::GameObject* o : game.app().ui().keyFocus().stops()) {
            out[o->name()] = rectOf(*o).size.x * rectOf(*o).size.y;
        }
        return out;
    }
    /// Every control Tab reaches lies in the window and clear of every other one; given what
    /// they measured at 100 %, each has grown too (a compact arrangement may give it other
    /// proportions, but not much less room than the scale gives). A list grows by its rows,
    /// which are texts: its view keeps its share of the window.
    void expectStopsApartInView(Shape s, const std::map<std::string, float>* designArea) {
        // A null designArea leaves out the growth check and keeps the other two. When it is given,
        // it must come from the same screen in the same state, or a stop's name will be missing
        // from it.
        const std::vector<engine::GameObject*> stops = game.app().ui().keyFocus().stops();
        // Without this, a screen with no stops would pass, because the loop below would have
        // nothing to check.
        EXPECT_GT(stops.size(), 0u);
        for (size_t i = 0; i < stops.size(); ++i) {
            const engine::UiRect a = rectOf(*stops[i]);
            if (designArea != nullptr && stops[i]->getComponent<engine::ScrollRect>() == nullptr) {
                const auto design = designArea->find(stops[i]->name());
                ASSERT_NE(design, designArea->end()) << stops[i]->name();
                // Growing by 1.5 both ways would give 2.25 times the area; 1.4 is the least
                // accepted. A control of 200 x 40, 8000 in area, must reach 11200, where full
                // growth would give 18000.
                EXPECT_GE(a.size.x * a.size.y, 1.4f * design->second) << stops[i]->name();
            }
            EXPECT_GE(a.min.x, -0.5f) << stops[i]->name();
            EXPECT_GE(a.min.y, -0.5f) << stops[i]->name();
            EXPECT_LE(a.max().x, s.w + 0.5f) << stops[i]->name();
            EXPECT_LE(a.max().y, s.h + 0.5f) << stops[i]->name();
            // Starting at i + 1 takes each pair once and never compares a stop with itself.
            for (size_t j = i + 1; j < stops.size(); ++j) {
                const engine::UiRect b = rectOf(*stops[j]);
                // Two rectangles are apart when a gap separates them along at least one axis. The
                // half pixel lets neighbours share an edge after rounding.
                const bool apart = a.max().x <= b.min.x + 0.5f || b.max().x <= a.min.x + 0.5f ||
                                   a.max().y <= b.min.y + 0.5f || b.max().y <= a.min.y + 0.5f;
                EXPECT_TRUE(apart) << stops[i]->name() << " overlaps " << stops[j]->name();
            }
        }
    }
};

TEST_F(ScreenShapes, SettingsAndHelpFitBothShapesAndNoLabelRunsUnderItsSlider) {
    for (const int percent : {100, 150}) {
        // The scale is stored before the screens are opened, so each is built and laid out with
        // it.
        engine::setUiScalePercent(game.app().prefs(), percent);
        for (const Shape s : kShapes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " at " << percent << " %");
            open("Scenes/settings", s);
            expectAllInside(s);
            for (const auto& [label, slider] : {std::pair{"asl_label", "asl"},
                                                {"fsl_label", "fsl"},
                                                {"qsl_label", "qsl"},
                                                {"uisl_label", "uisl"}}) {
                const engine::UiRect l = rectOf(label);
                const engine::UiRect r = rectOf(slider);
                // The label may stand left of its slider, above it or below it. A label to the
                // right counts as an overlap.
                const bool apart =
                    l.max().x <= r.min.x || l.min.y >= r.max().y || l.max().y <= r.min.y;
                EXPECT_TRUE(apart) << label << " overlaps " << slider;
            }
            open("Scenes/help", s);
            expectAllInside(s);
            // Open each panel: it and its text fit too.
            for (const char* button :
                 {"cmpan_btn", "dfpan_btn", "mppan_btn", "svpan_btn", "rspan_btn", "kypan_btn"}) {
                SCOPED_TRACE(button);
                game.click(button);
                game.app().ui().layout();
                expectAllInside(s);
                // The first five letters of the button's name are the panel's name: cmpan_btn
                // gives cmpan/close. Closing it means the next panel is measured alone, and a new
                // panel needs a five-letter name to fit in here.
                game.click(std::string(button).substr(0, 5) + "/close");
            }
        }
    }
}

TEST_F(ScreenShapes, TheMenuTitleDiceAreAllInView) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        open("Scenes/menu", s);
        expectAllInside(s);
        engine::Camera* cam = engine::Camera::main(game.app());
        ASSERT_NE(cam, nullptr);
        // Counted so that a title without dice cannot pass by skipping the loop.
        int dice = 0;
        for (engine::Transform* die : game.find("title")->transform().children()) {
            ++dice;
            // The die's corners, half its edge (0.43) around its centre, at the title's scale.
            const float half = 0.5f * game.find("title")->transform().localScale().x;
            for (const float dx : {-half, half}) {
                // Only the horizontal position is compared, since the row of dice is what a narrow
                // window would cut off at its ends.
                const glm::vec3 p = cam->worldToScreenPoint(die->position() + glm::vec3(dx, 0, 0));
                EXPECT_GE(p.x, 0.0f) << die->gameObject().name();
                EXPECT_LE(p.x, static_cast<float>(s.w)) << die->gameObject().name();
            }
        }
        EXPECT_EQ(dice, 9);
    }
}

/// The screens that lay out under the UI scale: their controls grow with their texts.
const char* const kScaledScreens[] = {"Scenes/settings", "Scenes/menu",   "Scenes/help",
                                      "Scenes/about",    "Scenes/spmenu", "Scenes/achievements",
                                      "Scenes/mpmenu",   "Scenes/GDPR"};

// Compares the text of the full path, so "Scenes/menu" matches and "menu" does not.
bool scaledScreen(const std::string& screen) {
    return std::find(std::begin(kScaledScreens), std::end(kScaledScreens), screen) !=
           std::end(kScaledScreens);
}

/// A key for each object that stays the same between two loads of one screen: its path, and how
/// many objects on the same path came before it.
std::map<std::string, engine::GameObject*> byPath(engine::World& world) {
    // The pointers belong to the screen now loaded and must not be used after the next load; keep
    // the keys and measured values instead.
    std::map<std::string, engine::GameObject*> out;
    std::map<std::string, int> seen;
    for (engine::GameObject* o : world.all()) {
        if (o->destroyed()) {
            continue;
        }
        std::string path = o->name();
        // Walks up to the root and puts each parent's name in front, so equal names under
        // different parents stay distinct.
        for (const engine::Transform* p = o->transform().parent(); p != nullptr; p = p->parent()) {
            path = p->gameObject().name() + "/" + path;
        }
        // The counter starts at 0 for a new path: two objects at panel/label become panel/label#0
        // and panel/label#1. The keys match between loads only if the objects come in the same
        // order.
        out[path + "#" + std::to_string(seen[path]++)] = o;
    }
    return out;
}

/// A text's size in window pixels: the size it is drawn with times its canvas's units.
float textPixels(const engine::GameObject& o) {
    // The object needs both a Text and a RectTransform. A best-fit text is measured by its upper
    // limit, not by the size it ended up with. A size of 20 on a canvas of 1.5 pixels per unit
    // gives 30, and without a canvas the size is taken as pixels.
    const engine::TextSizing s = o.getComponent<engine::Text>()->sizing();
    const engine::Canvas* canvas = o.getComponent<engine::RectTransform>()->canvas();
    return (s.bestFit ? s.maxSize : s.fontSize) * (canvas ? canvas->pixelScale() : 1.0f);
}

// Each screen is opened twice in each shape, first at 100 % to take the measures and then at 150 %
// to compare with them. The order cannot be swapped, because the second pass looks its texts and
// controls up in the first one's maps.
TEST_F(ScreenShapes, AtTheLargestTextSizeEveryScreensTextsGrowAndTheControlsStayApartInView) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        for (const char* screen :
             {"Scenes/menu", "Scenes/spmenu", "Scenes/achievements", "Scenes/settings",
              "Scenes/help", "Scenes/about", "Scenes/GDPR", "Scenes/mpmenu"}) {
            SCOPED_TRACE(screen);
            // A std::string, so that the comparisons below look at the letters; == between two
            // char pointers would compare addresses.
            const std::string name = screen;
            // What each text and control measures at 100 %.
            engine::setUiScalePercent(game.app().prefs(), 100);
            open(screen, s);
            std::map<std::string, float> designText;
            for (const auto& [path, o] : byPath(game.app().world())) {
                if (o->getComponent<engine::Text>() != nullptr) {
                    // The number is copied out because the object itself goes away when the screen
                    // is loaded again.
                    designText[path] = textPixels(*o);
                }
            }
            const std::map<std::string, float> designArea = stopAreas();

            engine::setUiScalePercent(game.app().prefs(), 150);
            open(screen, s);
            if (name == "Scenes/menu" || name == "Scenes/settings" || name == "Scenes/help" ||
                name == "Scenes/GDPR") {
                expectAllInside(s); // the others park their hidden panels outside the window
            }
            int texts = 0;
            for (const auto& [path, o] : byPath(game.app().world())) {
                const auto* t = o->getComponent<engine::Text>();
                const auto design = designText.find(path);
                // Texts without a partner on the same path at 100 % are left out, since there is
                // nothing to compare them with.
                if (t == nullptr || design == designText.end()) {
                    continue;
                }
                ++texts;
                // A table's columns keep their size on a screen whose texts alone grow.
                const bool grows = scaledScreen(name) || t->followsUiScale;
                // A text of 20 px must become 30 px where it grows and stay at 20 px where it does
                // not. The growth is measured in window pixels, so a change in the canvas's scale
                // counts as well.
                EXPECT_NEAR(textPixels(*o), (grows ? 1.5f : 1.0f) * design->second, 0.01f) << path;
            }
            // Guards against the two loads sharing no path at all, in which case nothing would
            // have been compared.
            EXPECT_GT(texts, 0);
            expectStopsApartInView(s, scaledScreen(name) ? &designArea : nullptr);
        }
    }
}

TEST_F(ScreenShapes, TheConsentQuestionStandsWholeBetweenItsTitleAndAnswersAtEveryTextSize) {
    for (const int percent : {100, 125, 150}) {
        engine::setUiScalePercent(game.app().prefs(), percent);
        for (const Shape s : kShapes) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " at " << percent << " %");
            open("Scenes/GDPR", s);
            expectAllInside(s);
            expectStopsApartInView(s, nullptr);
            const engine::UiRect question = rectOf("question");
            // Screen y grows upwards: the question's upper edge lies at or below the title's lower
            // edge.
            EXPECT_LE(question.max().y, rectOf("title").min.y + 0.5f);
            for (const char* answer : {"yes_btn", "no"}) {
                // The lower edge has to clear the top of each answer, which keeps the question
                // whole even where the answers stand at different heights.
                EXPECT_GE(question.min.y, rectOf(answer).max().y - 0.5f) << answer;
            }
        }
    }
}

TEST_F(ScreenShapes,
       InACompactTallWindowTheRecordsHeadingsHaveRoomForTheirLettersAndStayUncovered) {
    const Shape tall{720, 1280};
    for (const int percent : {125, 150}) {
        SCOPED_TRACE(testing::Message() << percent << " %");
        engine::setUiScalePercent(game.app().prefs(), percent);
        open("Scenes/achievements", tall);
        // Read from the text object itself, so the room asked of the headings below follows the
        // scale in use.
        const float row = textPixels(*game.find("content")); // the rows' letters
        // The list is in drawing order, so an item further on is painted over the earlier ones.
        const std::vector<engine::UiDrawItem> drawn = game.app().ui().drawList();
        const engine::GameObject* headingRow = game.find("headings");
        ASSERT_NE(headingRow, nullptr);
        std::vector<engine::UiRect> headings;
        for (engine::Transform* child : headingRow->transform().children()) {
            const engine::GameObject& label = child->gameObject();
            SCOPED_TRACE(label.name());
            const engine::UiRect r = rectOf(label);
            // Room for the heading at the rows' size: an upper-case letter is about 0.6 of it.
            const auto letters =
                static_cast<float>(label.getComponent<engine::Text>()->text.size());
            // With rows of 30 px, a heading of four letters needs at least 0.6 x 4 x 30 = 72 px
            // across and 36 px in height.
            EXPECT_GE(r.size.x, 0.6f * letters * row);
            EXPECT_GE(r.size.y, 1.2f * row);
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_LE(r.max().x, tall.w + 0.5f);
            // Compared with the headings gathered so far, and added only afterwards, so each pair
            // is met once and none is held against itself.
            for (const engine::UiRect& other : headings) {
                const bool apart = r.max().x <= other.min.x || other.max().x <= r.min.x ||
                                   r.max().y <= other.min.y || other.max().y <= r.min.y;
                EXPECT_TRUE(apart);
            }
            headings.push_back(r);
            // Nothing drawn after the heading covers it (a neighbouring column's button).
            const auto at = std::find_if(drawn.begin(), drawn.end(), [&](const auto& item) {
                // Identified by address, as a name could occur more than once.
                return &item.rect->gameObject() == &label;
            });
            // Has to stop the test here: a heading that is not drawn would give the end of the
            // list, and the loop would start past it.
            ASSERT_NE(at, drawn.end());
            for (auto later = at + 1; later != drawn.end(); ++later) {
                const engine::UiRect o = later->rect->screenRect();
                const bool clear = o.max().x <= r.min.x || r.max().x <= o.min.x ||
                                   o.max().y <= r.min.y || r.max().y <= o.min.y;
                // Direct children of the heading row are let through, since the loop above has
                // already compared the headings with one another.
                EXPECT_TRUE(clear || later->rect->gameObject().transform().parent() ==
                                         &headingRow->transform())
                    << later->rect->gameObject().name() << " covers it";
            }
        }
        // Fixes the number of columns, so that a lost heading is noticed. Adding a column means
        // changing this count.
        EXPECT_EQ(headings.size(), 9u);
    }
}

TEST_F(ScreenShapes, AtTheLargestTextSizeTheRecordsDialogsGrowAndKeepTheirControlsApartInView) {
    for (const Shape s : kShapes) {
        for (const char* button : {"panel0_btn", "panel1_btn"}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << button);
            engine::setUiScalePercent(game.app().prefs(), 100);
            open("Scenes/achievements", s);
            game.click(button);
            game.app().ui().layout();
            const std::map<std::string, float> design = stopAreas();
            // An open dialog keeps Tab to itself. If the screen's own buttons were still
            // reachable, the measures would mix both layers.
            EXPECT_FALSE(design.contains("tomenu_btn")); // only the dialog's own controls

            engine::setUiScalePercent(game.app().prefs(), 150);
            // Loading again closes the dialog, so it is opened a second time before measuring.
            open("Scenes/achievements", s);
            game.click(button);
            game.app().ui().layout();
            // Passing the 100 % areas asks for the growth of each control as well as its place.
            expectStopsApartInView(s, &design);
        }
    }
}

TEST_F(ScreenShapes, AtTheLargestTextSizeTheLobbysSettingsPanelsAndMessageGrowApartInView) {
    // Each row: the controls pressed on the lobby's role choice, then what a player types.
    const struct {
        const char* what;
        // Pressed in this order, starting from a fresh lobby. The two rows with backButton look
        // for anything the first panel leaves behind in the second.
        std::vector<const char*> clicks;
        // Also decides which panel is examined: infoPanel while joining, the settings otherwise.
        bool joins;
    } states[] = {
        {"host settings", {"srvShow"}, false},
        {"client settings", {"cliShow"}, false},
        {"client after the host's, and back", {"srvShow", "backButton", "cliShow"}, false},
        {"host after the client's", {"cliShow", "backButton", "srvShow"}, false},
        {"joining", {"cliShow"}, true},
    };
    for (const Shape s : kShapes) {
        for (const auto& state : states) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " " << state.what);
            // Lives outside the loop over the percentages, because the 150 % run is compared with
            // what the 100 % run put here.
            std::map<std::string, float> design;
            for (const int percent : {100, 150}) {
                // The lobby outlives its screen: a fresh one for each run.
                if (engine::GameObject* lobby =
                        game.app().world().findIncludingInactive("LobbyManager")) {
                    game.app().world().destroy(*lobby);
                    // A frame passes after the removal, so the old lobby is gone before the screen
                    // is opened again.
                    game.run(R"({"frames": 1})");
                }
                engine::setUiScalePercent(game.app().prefs(), percent);
                open("Scenes/mpmenu", s);
                for (const char* button : state.clicks) {
                    game.click(button);
                }
                if (state.joins) {
                    // Nobody listens there: the message stays up while the node tries.
                    game.run(R"({"type": ["InputField", "127.0.0.1"]})");
                    game.run(R"({"type": ["InputPort", "1"]})");
                    game.click("JoinButton");
                }
                // The presses and the typed text get two frames to take effect before the layout
                // is measured.
                game.run(R"({"frames": 2})");
                game.app().ui().layout();
                if (percent == 100) {
                    design = stopAreas();
                    // The first run only records; the checks belong to the enlarged one.
                    continue;
                }
                expectStopsApartInView(s, &design);
                // What the player sees of the panel lies in the window, inside the panel's box.
                const engine::UiRect box = rectOf(state.joins ? "infoPanel" : "stolbik");
                for (engine::GameObject* o : game.app().world().all()) {
                    const auto* rt = o->getComponent<engine::RectTransform>();
                    const engine::Transform* parent = o->transform().parent();
                    // Texts turned away from the player or without a parent are skipped, as they
                    // are not part of what is read on the panel.
                    if (rt == nullptr || !rt->facesViewer() ||
                        o->getComponent<engine::Text>() == nullptr || parent == nullptr) {
                        continue;
                    }
                    const std::string panel = parent->gameObject().name();
                    // Only texts directly below the panel are taken, by their parent's name; one
                    // nested deeper is not looked at here.
                    if (panel == (state.joins ? "infoPanel" : "mainMenuPanel")) {
                        const engine::UiRect r = rt->screenRect();
                        // Containment is checked on four sides with half a pixel to spare.
                        // Together with the four checks after the loop, it places the texts inside
                        // the window too.
                        EXPECT_TRUE(r.min.x >= box.min.x - 0.5f && r.min.y >= box.min.y - 0.5f &&
                                    r.max().x <= box.max().x + 0.5f &&
                                    r.max().y <= box.max().y + 0.5f)
                            << o->name() << " outside its panel";
                    }
                }
                EXPECT_GE(box.min.x, -0.5f);
                EXPECT_LE(box.max().x, s.w + 0.5f);
                EXPECT_GE(box.min.y, -0.5f);
                EXPECT_LE(box.max().y, s.h + 0.5f);
            }
        }
    }
}

} // namespace
