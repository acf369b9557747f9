// UiDrawer: turns the UI system's draw list into quads and glyphs of the
// UiBatch — the same list, order and clipping the pointer is tested against,
// so what is drawn on top is what takes the click. Every element goes through
// its full local-to-world matrix, whose x and y are screen pixels: an element
// turned about its vertical axis is seen narrowing, and edge-on it has no area.
// The focused input field's caret, the open drop-down lists and the keyboard's focus outline
// come last.
#pragma once

#include "engine/ui/ui_rect.h"
#include "text_painter.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
struct UiDrawItem;
class App;
class Dropdown;
class Image;
class InputField;
class Text;
} // namespace engine

namespace render {

class GlyphAtlas;
class TextureCache;
class UiBatch;

class UiDrawer {
public:
    UiDrawer(engine::App& app, UiBatch& batch, TextPainter& text, GlyphAtlas& glyphs,
             TextureCache& textures);

    /// Adds every visible UI element for a screen of `size` pixels.
    void draw(const glm::ivec2& size);

private:
    /// A text's runs and layout, kept while its characters (by their stamp) and colour stay the
    /// same.
    struct TextCache {
        std::uint64_t stamp = 0;
        glm::vec4 color{0.0f};
        std::vector<GlyphRun> runs;
        std::uint64_t version = TextLayout::kUnversioned; ///< new with every change of the runs
        TextLayout layout;
    };

    /// The size each fit group draws at this frame (engine::Text::fitGroup).
    void fitGroups(const std::vector<engine::UiDrawItem>& items);
    void drawImage(engine::Image& image, const glm::vec4& rect, const glm::mat4& world);
    void drawText(engine::Text& text, const glm::vec4& rect, const glm::mat4& world,
                  const glm::vec4& visible);
    void drawCaret(engine::InputField& field);
    void drawList(engine::Dropdown& dropdown);
    /// The keyboard's focus: a frame around the rectangle (screen pixels).
    void drawFocusOutline(const engine::UiRect& rect);
    void quad(const glm::mat4& world, const glm::vec4& rect, const glm::vec2& uv0,
              const glm::vec2& uv1, const glm::vec4& color, unsigned texture);
    TextCache& cacheOf(engine::Text& text);
    const std::vector<GlyphRun>& runsOf(engine::Text& text) { return cacheOf(text).runs; }
    /// `pixelsPerUnit`: screen pixels per unit of the text's rectangle.
    TextStyle styleOf(engine::Text& text, float pixelsPerUnit);
    int faceOf(engine::Text& text);

    engine::App& app_;
    UiBatch& batch_;
    TextPainter& text_;
    GlyphAtlas& glyphs_;
    TextureCache& textures_;
    std::unordered_map<const engine::Text*, TextCache> textCache_;
    std::vector<GlyphRun> scratch_;
    std::unordered_map<std::string, float> groupSize_;
    std::uint64_t lastVersion_ = TextLayout::kUnversioned;
};

} // namespace render
