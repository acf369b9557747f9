#include "letters.h"

#include "material_file.h"
#include "palette.h"

#include <string>

namespace genassets {

// The face is opaque: the die shows it edge to edge, so the rim colour doubles as the
// die's edge between two faces. All letters share one cap height and baseline, so a
// word along a row reads evenly; only W is narrowed to stay inside the border.
Canvas letterFace(const Font& font, char letter) {
    constexpr float s = kFaceSize;
    constexpr Vec2 mid{s / 2, s / 2};
    Canvas face(kFaceSize, kFaceSize);
    face.fill(roundRect(mid, {s / 2, s / 2}, 0.0f), palette::faceRim);
    face.fillGradient(roundRect(mid, {s / 2 - 9, s / 2 - 9}, 30.0f), palette::faceTop,
                      palette::faceBottom, 9, s - 9);
    face.fill(cut(roundRect(mid, {s / 2 - 17, s / 2 - 17}, 23.0f),
                  roundRect(mid, {s / 2 - 19.5f, s / 2 - 19.5f}, 20.5f)),
              palette::faceLine);
    const Mask glyph =
        font.capital(static_cast<char32_t>(letter), mid, 0.66f * s, 0.82f * s, 0.80f * s);
    face.fill(glyph, palette::letterInk);
    return face;
}

bool writeLetters(const Font& font, const std::filesystem::path& out) {
    std::filesystem::create_directories(out / "Textures");
    std::filesystem::create_directories(out / "Materials");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string l(1, letter);
        if (!letterFace(font, letter).writePng(out / "Textures" / ("letter_" + l + ".png")) ||
            !writeMaterialFile(out, "mat_" + l, "letter_" + l)) {
            return false;
        }
    }
    return true;
}

} // namespace genassets
