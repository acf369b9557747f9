// Menurot: the main menu's die, on the object "menucube". The player turns it with the
// press-and-swipe gesture of the letter dice; the caption "subtittle" names the screen of
// the face in front and a tap opens that screen. Its first start in a run makes the
// persistent object "settings" (sound, banner, device bridge); later visits reuse it.
//
// Presses and the screen's idle animations (curves, title lights, halo, particles) run in
// the fixed step; the gesture (menurot_gesture.cpp) and the caption's and die's pulse run
// in tasks stepped once per frame; the keys' turns and the opening of a face in the frame's
// update. The menu die must be the only pickable object.
#pragma once

#include "cube/face_roles.h"
#include "engine/action.h"
#include "engine/component.h"
#include "engine/game_object.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Camera;
class Light;
class Transform;
} // namespace engine

namespace lexidice {

class Menurot : public engine::ComponentOf<Menurot> {
public:
    static constexpr const char* kTypeName = "Menurot";

    Menurot();

    bool isRot = false;      ///< a gesture is running
    bool isHor = false;      ///< the gesture turns about the vertical axis
    bool isBack = false;     ///< the back-letter flag of the menu die
    FaceRoles roles;         ///< of the die last passed to chFace
    engine::WeakObject tcur; ///< the object the press hit
    float y = 0.0f;          ///< world height of the pressed point
    float x = 0.0f;          ///< world horizontal position of the pressed point
    double begtime = 0.0;
    glm::vec2 startcoord{0.0f};
    glm::vec2 dir{0.0f}; ///< direction of the last swipe, (±1, 0) or (0, ±1)

    engine::Camera* cam = nullptr;
    engine::Transform* MC = nullptr;
    engine::Light* halo_menu = nullptr;
    std::vector<engine::Light*> titleLights; ///< of the "rolling_dice_…" objects
    std::array<engine::Transform*, 6> CV{};  ///< "curve1" … "curve6"
    engine::Transform* PRT = nullptr;        ///< "Particle System"
    engine::WeakObject user_privacy;         ///< "gdpr_btn"

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void fixedUpdate() override;
    /// The player's actions: turns and the opening of the front face (menurot_keys.cpp).
    void update() override;

    /// Sets the six face roles from the die's world orientation.
    void chFace(engine::GameObject& die);
    /// Opens the consent screen.
    void show_privacy();

private:
    void startSettings();
    void findScene();
    bool detectPress();
    void animateIdle();
    engine::Task Rotate(engine::WeakObject die);
    void keyTurn(engine::GameObject& die, engine::Direction direction);
    engine::Task mcRot(std::uint64_t gesture);
    void showCaption(int front);

    std::uint64_t gesture_ = 0;
};

} // namespace lexidice
