// genassets: draws and synthesises the game's pictures and sounds at build time.
//
//   genassets OUTPUT_DIR FONT_FILE
//
// Writes Textures/, Materials/, Sprites/, Icons/ and Audio/ under OUTPUT_DIR. The
// output depends only on this program and the font, byte for byte, so the build can
// treat the files as ordinary derived outputs.
#include "die_cues.h"
#include "icons.h"
#include "letters.h"
#include "menu_faces.h"
#include "sheet.h"
#include "sounds.h"

#include <exception>
#include <filesystem>
#include <future>
#include <iostream>

namespace {

bool writeIcons(const genassets::Font& font, const std::filesystem::path& out) {
    using namespace genassets;
    std::filesystem::create_directories(out / "Icons");
    return writeSheet(out, "Sprites/GAMEL", gamelIcons(font)) &&
           writeSheet(out, "Sprites/achievpic", achievIcons(font)) &&
           writeSheet(out, "Sprites/dynamic", soundLevelIcons()) &&
           writeSheet(out, "Sprites/ERRORS", {errorIcon()}) &&
           writeSheet(out, "Sprites/content", {cardBackground()}) &&
           writeSheet(out, "Sprites/menudeco", menuDecorations()) && writeMenuFaces(font, out) &&
           appIcon(font).writePng(out / "Icons" / "lexidice.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: genassets OUTPUT_DIR FONT_FILE\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        // Three independent jobs on their own threads; each has its own font face,
        // as a FreeType face must not be used by two threads at once.
        const std::filesystem::path fontFile = argv[2];
        auto letters = std::async(std::launch::async, [&] {
            const genassets::Font font(fontFile);
            return genassets::writeLetters(font, out) && genassets::writeDieCues(font, out);
        });
        auto icons = std::async(std::launch::async,
                                [&] { return writeIcons(genassets::Font(fontFile), out); });
        const bool clips = genassets::writeClips(out);
        const bool lettersOk = letters.get();
        if (!icons.get() || !lettersOk || !clips) {
            std::cerr << "genassets: cannot write under " << out << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "genassets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
