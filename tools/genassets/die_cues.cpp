#include "die_cues.h"

#include "material_file.h"
#include "palette.h"

#include <string>

namespace genassets {

namespace {

constexpr int kCueSize = 128;
constexpr Vec2 kMid{kCueSize / 2.0f, kCueSize / 2.0f};

// A near-black disc with a white rim and a white figure: the darkest and the lightest tone
// side by side read on the ivory face, under any light's tint and in grey alike.
Canvas cueDisc() {
    Canvas c(kCueSize, kCueSize);
    c.fill(circle(kMid, kCueSize / 2.0f - 2.0f), palette::paper);
    c.fill(circle(kMid, kCueSize / 2.0f - 10.0f), palette::letterInk);
    return c;
}

Canvas traceNumber(const Font& font, int n) {
    Canvas c = cueDisc();
    const std::string digits = std::to_string(n);
    const float height = 60.0f;
    const float width = digits.size() == 1 ? 50.0f : 34.0f;
    for (size_t i = 0; i < digits.size(); ++i) {
        const float x = kMid.x + (static_cast<float>(i) - (digits.size() - 1) / 2.0f) * 38.0f;
        c.fill(font.glyph(static_cast<char32_t>(digits[i]), {x, kMid.y}, width, height),
               palette::paper);
    }
    return c;
}

Canvas foundMark() {
    Canvas c = cueDisc();
    c.fill(unite({line({36, 66}, {56, 86}, 14), line({56, 86}, {94, 44}, 14)}), palette::paper);
    return c;
}

} // namespace

bool writeDieCues(const Font& font, const std::filesystem::path& out) {
    std::filesystem::create_directories(out / "Textures");
    std::filesystem::create_directories(out / "Materials");
    for (int n = 1; n <= kMaxTraceNumber; ++n) {
        const std::string name = "trace_" + std::to_string(n);
        if (!traceNumber(font, n).writePng(out / "Textures" / (name + ".png")) ||
            !writeMaterialFile(out, name, name)) {
            return false;
        }
    }
    return foundMark().writePng(out / "Textures" / "found_mark.png") &&
           writeMaterialFile(out, "found_mark", "found_mark");
}

} // namespace genassets
