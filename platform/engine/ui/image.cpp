/*
 * Loads an image's settings from JSON and keeps its fill amount within 0 to 1. A sprite reference
 * is first split into a sheet and an index, then looked up in the context's resources.
 */
#include "image.h"

#include "engine/load_context.h"
#include "engine/resources.h"
#include "ui_fields.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

struct SpriteName {
    std::string sheet;
    int index = 0;
};

SpriteName spriteName(const nlohmann::json& v) {
    if (v.is_object()) {
        SpriteName n;
        UiFields f(v);
        f.read("sheet", n.sheet);
        f.read("index", n.index);
        f.finish();
        return n;
    }
    if (!v.is_string()) {
        UiFields::bad("sprite", "\"SHEET:INDEX\", \"NAME\" or {\"sheet\", \"index\"}");
    }
    const std::string s = v.get<std::string>();
    const size_t colon = s.rfind(':');
    if (colon != std::string::npos) {
        int index = 0;
        const char* first = s.data() + colon + 1;
        const char* last = s.data() + s.size();
        const auto [end, ec] = std::from_chars(first, last, index);
        // The part after the last colon is an index only when all of it parses as an int:
        // "Sprites/A:14" gives sheet "Sprites/A" and 14, while "A:1x" and "A:" stay whole with
        // index 0. "A:-1" parses too and is left for load to refuse.
        if (ec == std::errc() && end == last && first != last) {
            return {s.substr(0, colon), index};
        }
    }
    return {s, 0};
}

} // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadGraphic(f);
    // An explicit null works like a missing key: the current sprite stays.
    if (const nlohmann::json* v = f.get("sprite"); v != nullptr && !v->is_null()) {
        const SpriteName name = spriteName(*v);
        if (name.sheet.empty() || name.index < 0) {
            UiFields::bad("sprite", "a sprite name and an index of 0 or more");
        }
        // A missing picture leaves the image blank rather than failing the screen;
        // the lookup logs which file it looked for.
        sprite = context.resources().sprite(name.sheet, name.index);
    }
    f.read("preserveAspect", preserveAspect);
    f.readEnum("type", type, {{"simple", ImageType::Simple}, {"filled", ImageType::Filled}});
    f.readEnum("fillMethod", fillMethod,
               {{"horizontal", FillMethod::Horizontal},
                {"vertical", FillMethod::Vertical},
                {"radial360", FillMethod::Radial360}});
    f.read("fillOrigin", fillOrigin);
    f.read("fillClockwise", fillClockwise);
    // Goes through the setter so that a value from JSON is clamped as well: 1.5 becomes 1.
    float amount = fillAmount_;
    f.read("fillAmount", amount);
    setFillAmount(amount);
    f.finish();
}

} // namespace engine
