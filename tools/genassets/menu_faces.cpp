#include "menu_faces.h"

#include "icons.h"
#include "letters.h"
#include "material_file.h"
#include "palette.h"

#include <string>

namespace genassets {

namespace {

/// The die face without a letter: rim, ivory gradient, thin inset line (as letterFace).
Canvas blankFace() {
    constexpr float s = kFaceSize;
    constexpr Vec2 mid{s / 2, s / 2};
    Canvas face(kFaceSize, kFaceSize);
    face.fill(roundRect(mid, {s / 2, s / 2}, 0.0f), palette::faceRim);
    face.fillGradient(roundRect(mid, {s / 2 - 9, s / 2 - 9}, 30.0f), palette::faceTop,
                      palette::faceBottom, 9, s - 9);
    face.fill(cut(roundRect(mid, {s / 2 - 17, s / 2 - 17}, 23.0f),
                  roundRect(mid, {s / 2 - 19.5f, s / 2 - 19.5f}, 20.5f)),
              palette::faceLine);
    return face;
}

/// A glyph in light ink on a coloured disc with the icons' dark outline.
void paintBadge(Canvas& face, const Font& font, char32_t glyph, Rgba disc) {
    constexpr Vec2 mid{kFaceSize / 2.0f, kFaceSize / 2.0f};
    face.outline(circle(mid, 78.0f), 6.0f, palette::ink);
    face.fill(circle(mid, 78.0f), disc);
    face.fill(font.glyph(glyph, mid, 90.0f, 100.0f), palette::paper);
}

} // namespace

// Faces follow the menu's table: 1 about, 2 single player, 3 help, 4 achievements,
// 5 settings, 6 multiplayer. The 128-pixel icons sit in the middle at their own size, so
// they stay as crisp as on the other screens.
Canvas menuFace(const Font& font, int face) {
    Canvas c = blankFace();
    const int at = (kFaceSize - 128) / 2;
    switch (face) {
    case 1:
        paintBadge(c, font, U'i', palette::blue);
        break;
    case 2:
        c.draw(achievIcons(font)[5], at, at);
        break;
    case 3:
        paintBadge(c, font, U'?', palette::green);
        break;
    case 4:
        c.draw(achievIcons(font)[1], at, at);
        break;
    case 5:
        c.draw(gamelIcons(font)[3], at, at);
        break;
    default:
        c.draw(gamelIcons(font)[12], at, at);
        break;
    }
    return c;
}

bool writeMenuFaces(const Font& font, const std::filesystem::path& out) {
    std::filesystem::create_directories(out / "Textures");
    std::filesystem::create_directories(out / "Materials");
    for (int face = 1; face <= 6; ++face) {
        const std::string n = std::to_string(face);
        if (!menuFace(font, face).writePng(out / "Textures" / ("menuface_" + n + ".png")) ||
            !writeMaterialFile(out, "menuface_" + n, "menuface_" + n)) {
            return false;
        }
    }
    return true;
}

std::vector<Canvas> menuDecorations() {
    Canvas curve(128, 128);
    constexpr Vec2 mid{64, 64};
    curve.fill(arc(mid, 52.0f, 14.0f, 200.0f, 340.0f), palette::glow);
    curve.fill(arc(mid, 52.0f, 5.0f, 200.0f, 340.0f), palette::amberLight);
    Canvas spark(128, 128);
    spark.fill(circle(mid, 40.0f), palette::glow);
    spark.fill(circle(mid, 20.0f), palette::amberLight);
    return {curve, spark};
}

} // namespace genassets
