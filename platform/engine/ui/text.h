// Text: a label drawn with a font by name. With richText its marks (<b>,
// <color=…>) are read into styled runs; see rich_text.h. Measuring and best-fit
// sizing are the renderer's, which knows the glyphs.
#pragma once

#include "engine/component.h"
#include "graphic.h"
#include "rich_text.h"
#include "text_string.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The sizes a text is drawn with, in canvas units: fontSize when not fitting, else the largest
/// size in [minSize, maxSize] whose block fits the rectangle.
struct TextSizing {
    float fontSize = 14.0f;
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;
    /// Above 0: the fit takes no more lines than a fit up to this size (the design's) takes.
    float keepLinesOf = 0.0f;
};

/// What a line wider than the rectangle does.
enum class TextOverflow {
    Wrap,     ///< breaks at spaces onto more lines
    Ellipsis, ///< stays one line, cut with a closing "…" (rows of a table keep their places)
};

class Text : public ComponentOf<Text>, public Graphic {
public:
    static constexpr const char* kTypeName = "Text";

    TextString text;
    /// A font name of fonts.json ("FONTS/FiraSans-Regular", "Arial.ttf").
    std::string fontName = "default";
    int fontSize = 14;
    /// Shrinks or grows the size within [minSize, maxSize] to fit the rectangle.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    TextOverflow overflow = TextOverflow::Wrap;
    /// Best-fit texts that name one group draw at one size, the smallest any of them fits at,
    /// so a row of headings in boxes of different widths reads evenly at every text size.
    std::string fitGroup;
    /// False keeps the screen's sizes whatever the UI scale: the columns of a table, which
    /// must keep one size between them for their rows to stay level.
    bool followsUiScale = true;
    /// Dark inks in this text (a player's blue on the match's dark panels) get a light halo.
    bool haloDarkInk = false;
    /// Above 0: from one line's top to the next, in the rectangle's units, whatever the font's
    /// own line. Code that sizes, hit-tests or outlines the lines by their count relies on it.
    float linePitch = 0.0f;

    Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }

    /// The styled runs to draw (one plain run when richText is off).
    std::vector<TextRun> runs() const;
    /// The sizes to draw with under the player's UI scale (ui_scale.h): the text grows by the
    /// scale as far as its rectangle holds it, and never below the sizes the screen gives, so a
    /// larger scale clips or crowds nothing that fits at 100 %. Under a canvas that follows the
    /// scale the screen's sizes stand: the canvas grows them.
    TextSizing sizing() const;
    /// Whether the text's canvas lays out under the UI scale (Canvas::followsUiScale).
    bool underScaledCanvas() const;
    /// The characters a player sees, marks removed.
    std::string visibleText() const;
    /// The font file, looked up by name on first use; null (logged once) when unknown.
    std::shared_ptr<Font> font();

    Component& graphicComponent() override { return *this; }
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    std::shared_ptr<Font> font_;
    std::string fontFor_; ///< the name font_ was looked up for
    bool fontLookedUp_ = false;
};

} // namespace engine
