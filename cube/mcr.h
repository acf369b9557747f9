// Mcr: the cube view of the match screen, on the object "Main Camera". It knows which face
// of each letter die is where (mcr_faces.cpp), turns a die under the player's finger and
// scrolls the field from the small map (mcr_gesture.cpp), keeps the traced selection with
// its lights, the running light and the confirm button's pulse (mcr_selection.cpp), and plays
// the match from the player's actions (keys, the driver) on a focused die (mcr_keys.cpp), and
// marks the traced and the found dice with cues that need no colour (mcr_cues.cpp).
//
// It is the match controller's cube view (match/cube_view.h) and works on the controller's
// data (`Cmgr` on the object "Cmgr"): the match state `gs`, `isModal`, the field `tfld` and
// the standings `uFin`; it changes the traced word only through the controller's trace calls.
// Everything runs on the main thread: presses and the running light in the fixed step, the
// gesture and the pulse in tasks stepped once per frame.
#pragma once

#include "cube/die_rules.h"
#include "cube/face_roles.h"
#include "engine/action.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "match/cube_view.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace lexidice {

class Cmgr;
struct GameState;
struct Path;

class Mcr : public engine::ComponentOf<Mcr>, public CubeView {
public:
    static constexpr const char* kTypeName = "Mcr";
    static constexpr float scroll_speed = 0.25f;

    /// A screen-pixel rectangle: x, y (lower left, y up), width, height.
    struct PixelRect {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(const glm::vec2& p) const {
            return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
        }
    };

    // --- Face roles of the die last passed to chFace (shared scratch; call chFace first). ---
    FaceRoles roles;

    // --- Selection. ---
    std::int16_t curlet = 0; ///< 0 while at most one die is selected, else the number selected
    std::int16_t curlet_anim = -1;   ///< index in the line of the die the running light pulses
    std::vector<std::int16_t> pos_x; ///< columns of the selection line
    std::vector<std::int16_t> pos_y; ///< rows of the selection line
    glm::vec4 selection_color{1.0f, 0.78f, 0.1f, 1.0f};
    glm::vec4 next_cubes{0.25f, 0.55f, 1.0f, 1.0f};
    glm::vec4 found_color{0.2f, 0.95f, 0.3f, 1.0f};
    glm::vec4 border_color{0.55f, 0.12f, 0.14f, 1.0f};
    float light_range_adj = 4.0f; ///< light range of a lit die; the zoom keeps it in step
    engine::Transform* enter_btn = nullptr;
    Cmgr* cmgr = nullptr;

    // --- Gesture. ---
    bool isRot = false;      ///< a gesture runs, or the match controller froze the cube
    bool isHor = false;      ///< the gesture turns about the vertical axis
    bool isMove = false;     ///< the field is zoomed or a modal panel is up (set by Cmgr)
    engine::WeakObject tcur; ///< the pressed die
    float y = 0.0f;          ///< world height of the pressed point
    double begtime = 0.0;    ///< time of the press, seconds
    glm::vec2 startcoord{0.0f};
    glm::vec2 dir{0.0f}; ///< direction of the last swipe, (±1, 0) or (0, ±1)
    float scroll_time = 0.0f;
    PixelRect rl, rr, ru, rd; ///< the small map's left, right, upper and lower thirds
    engine::Camera* cam = nullptr;
    engine::Camera* mcam = nullptr;

    // --- Focus (mcr_keys.cpp). ---
    Cell focus{};            ///< the die the player's actions work on
    bool focusShown = false; ///< the focus ring is up: an action has come in this match

    // --- Seams to parts of the match screen written elsewhere. ---
    /// Plays a sound once on the effects channel ("05_click"). Unset, the clip "Audio/" + name
    /// plays on the settings' effects source, or without a settings object once at the stored
    /// effects level.
    std::function<void(const std::string& name)> playEffect;
    /// The colour of the networked player named `user`, when that object can be reached.
    std::function<std::optional<glm::vec4>(const std::string& user)> playerColor;

    Mcr();

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void fixedUpdate() override;
    /// The frame's actions (mcr_keys.cpp), then the dice's cues.
    void update() override;

    // --- Faces (mcr_faces.cpp). ---
    /// Sets the six face roles from the die's world orientation.
    void chFace(engine::GameObject& die);
    /// Turns die (x, y) from its initial pose so that face `face` (1–6) is in front.
    void RandRot(int x, int y, int face) override;
    /// The back-letter rule before a turn of `die` at `cell`: vertical turns give the back
    /// letter its half turn once, horizontal turns take it back.
    void applyBackLetterRule(engine::GameObject& die, Cell cell, bool vertical);
    /// The letter the die shows in front (calls chFace); 0 when the face has no letter.
    char frontLetter(engine::GameObject& die);

    // --- Selection (mcr_selection.cpp). ---
    /// A tap on `die`: starts, extends or clears the selection line.
    void tapDie(engine::GameObject& die);
    /// Clears the selection and its lights.
    void wDeselect() override;
    /// Lights every found word whose dice all show its letters in front.
    void LightItUp() override;
    /// The selected dice, in the order they were traced.
    std::vector<Cell> tracedCells() const;
    /// The dice of the found words lit by the last LightItUp.
    const std::vector<Cell>& foundCells() const { return foundCells_; }
    /// The colour of each of foundCells()' marks: its first finder's in multiplayer, else white.
    const std::vector<glm::vec4>& foundCellColours() const { return foundCellColours_; }

    // --- Cues (mcr_cues.cpp). ---
    /// Puts the trace numbers on the selected dice and the found marks on the lit found dice.
    void showCues();

    // --- Actions (mcr_keys.cpp). ---
    /// Acts on one action as its key or control would; ignored while the match does not play,
    /// and while paused everything but the pause itself.
    void handleAction(const engine::ActionEvent& action);
    /// Moves the field so that the focused die is inside the main camera's view.
    void followFocus();

    // --- The match controller's view of the dice (CubeView). ---
    bool rotLocked() const override { return isRot; }
    void setRot(bool on) override { isRot = on; }
    bool moveLocked() const override { return isMove; }
    void setMove(bool on) override { isMove = on; }
    void setLightRangeAdj(float range) override { light_range_adj = range; }
    std::vector<std::int16_t> tracedX() const override { return pos_x; }
    std::vector<std::int16_t> tracedY() const override { return pos_y; }

    /// The die of a cell, or null.
    engine::GameObject* die(Cell cell) const;
    GameState* state() const;

private:
    // Selection.
    void startLine(engine::GameObject& d, Cell cell);
    void secondTap(engine::GameObject& d, Cell cell);
    void nextTap(engine::GameObject& d, Cell cell);
    void extendLine(Cell first, glm::ivec2 step, int sz);
    void appendCell(Cell cell);
    void stepRunningLight();
    void lightFoundWord(const Path& path);
    std::optional<glm::vec4> finderColor(const std::string& user) const;
    std::vector<Cell> foundCells_;
    std::vector<glm::vec4> foundCellColours_;

    // Cues.
    struct CueSlot {
        engine::WeakObject cue;
        Cell cell; ///< where the cue stands; (-1, -1) before it is placed
    };
    void placeCues(std::vector<CueSlot>& slots, const std::vector<Cell>& cells, glm::vec2 corner,
                   bool numbered, const std::vector<glm::vec4>* colours = nullptr);
    engine::WeakObject makeCue(const std::string& material);
    std::vector<CueSlot> traceCues_; ///< slot i shows the number i + 1
    std::vector<CueSlot> foundCues_;
    bool cueMissingLogged_ = false;

    // Gesture.
    bool detectPress();
    void scrollSmallMap();
    void updateMapZones();
    engine::Task Rotate(engine::WeakObject die);
    engine::Task zoomInOut(engine::WeakObject die, std::uint64_t gesture);
    void playClick();

    // Actions.
    bool playing() const;
    void moveFocus(engine::Direction direction);
    void turnFocused(engine::Direction direction);
    void tapFocused();
    void showFocusRing();
    void placeFocusRing();
    engine::Task keyTurn(engine::WeakObject die, engine::Direction direction);
    engine::WeakObject focusRing_;

    /// Counts presses, so that a pulse left from an earlier gesture knows to stop.
    std::uint64_t gesture_ = 0;
    int clickSource_ = 0;
};

} // namespace lexidice
