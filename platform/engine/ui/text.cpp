#include "text.h"

#include "canvas.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "ui_fields.h"
#include "ui_scale.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
    if (richText) {
        return parseRichText(text);
    }
    if (text.empty()) {
        return {};
    }
    TextRun run;
    run.text = text.str();
    return {run};
}

std::string Text::visibleText() const {
    return richText ? plainText(text) : text.str();
}

TextSizing Text::sizing() const {
    TextSizing s;
    s.fontSize = static_cast<float>(fontSize);
    s.bestFit = bestFit;
    s.minSize = static_cast<float>(minSize);
    s.maxSize = static_cast<float>(maxSize);
    const float scale =
        attached() && followsUiScale && !underScaledCanvas() ? uiScale(app().prefs()) : 1.0f;
    if (scale <= 1.0f) {
        return s;
    }
    if (!bestFit) {
        // A fixed size becomes a fit that starts where the screen put it.
        s.bestFit = true;
        s.minSize = s.fontSize;
        s.maxSize = s.fontSize;
    }
    // A line that wraps only because it grew would push what follows down.
    s.keepLinesOf = s.maxSize;
    s.maxSize *= scale;
    s.fontSize *= scale;
    return s;
}

bool Text::underScaledCanvas() const {
    // Such a canvas already grows the text with its box; growing it here too would grow it twice.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) {
            return c->scalesWithUi();
        }
    }
    return false;
}

std::shared_ptr<Font> Text::font() {
    // Looked up once per name: a missing font is logged once, not every frame.
    if (!fontLookedUp_ || fontFor_ != fontName) {
        fontLookedUp_ = true;
        fontFor_ = fontName;
        font_ = attached() ? app().resources().font(fontName) : nullptr;
    }
    return font_;
}

void Text::load(const nlohmann::json& json, LoadContext& /*context*/) {
    UiFields f(json);
    loadGraphic(f);
    std::string value = text;
    f.read("text", value);
    text = std::move(value);
    f.read("font", fontName);
    f.read("fontSize", fontSize);
    f.read("bestFit", bestFit);
    f.read("minSize", minSize);
    f.read("maxSize", maxSize);
    f.readEnum("alignment", alignment,
               {{"UpperLeft", TextAnchor::UpperLeft},
                {"UpperCenter", TextAnchor::UpperCenter},
                {"UpperRight", TextAnchor::UpperRight},
                {"MiddleLeft", TextAnchor::MiddleLeft},
                {"MiddleCenter", TextAnchor::MiddleCenter},
                {"MiddleRight", TextAnchor::MiddleRight},
                {"LowerLeft", TextAnchor::LowerLeft},
                {"LowerCenter", TextAnchor::LowerCenter},
                {"LowerRight", TextAnchor::LowerRight}});
    f.read("richText", richText);
    f.read("followsUiScale", followsUiScale);
    f.read("fitGroup", fitGroup);
    f.read("haloDarkInk", haloDarkInk);
    f.read("linePitch", linePitch);
    f.readEnum("overflow", overflow,
               {{"Wrap", TextOverflow::Wrap}, {"Ellipsis", TextOverflow::Ellipsis}});
    f.finish();
    if (fontSize <= 0 || minSize <= 0 || maxSize < minSize) {
        UiFields::bad("fontSize", "sizes above 0 with minSize <= maxSize");
    }
    if (!(linePitch >= 0.0f)) {
        UiFields::bad("linePitch", "0 (the font's own line) or a pitch above 0");
    }
}

} // namespace engine
