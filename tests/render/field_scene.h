// A field of letter dice and a small UI, built in code for the renderer's
// tests and benchmarks: dice "c<row>_<column>" with the body as child 0, the six
// letter faces as children 1–6 and the die's light as child 7, a camera that
// sees the whole field, and a screen canvas for UI elements.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class App;
class GameObject;
class Light;
struct Texture;
} // namespace engine

namespace render_fixture {

constexpr float kSpacing = 1.3f;

/// The n × n field centred on the origin, dice one unit across, and the camera.
engine::GameObject& buildField(engine::App& app, int n);
/// Child 7 of a die.
engine::Light& dieLight(engine::GameObject& die);
/// The letter texture of `letter` from the resources, or a drawn stand-in.
std::shared_ptr<engine::Texture> letterTexture(engine::App& app, char letter);

/// A screen canvas laid out for `reference` pixels.
engine::GameObject& buildCanvas(engine::App& app, const glm::vec2& reference);
/// A UI element centred at `centre` (canvas units from the lower left) of `size`.
engine::GameObject& addElement(engine::App& app, engine::GameObject& parent,
                               const std::string& name, const glm::vec2& centre,
                               const glm::vec2& size);
engine::GameObject& addText(engine::App& app, engine::GameObject& parent, const std::string& name,
                            const std::string& text, const glm::vec2& centre, const glm::vec2& size,
                            int fontSize);
engine::GameObject& addImage(engine::App& app, engine::GameObject& parent, const std::string& name,
                             const glm::vec4& color, const glm::vec2& centre,
                             const glm::vec2& size);
engine::GameObject& addSlider(engine::App& app, engine::GameObject& parent, const std::string& name,
                              float value, const glm::vec2& centre, const glm::vec2& size);
/// Lays the UI out as the frame does (for drawing without running a frame).
void layoutUi(engine::App& app);

} // namespace render_fixture
