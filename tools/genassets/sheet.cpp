/*
 * Packs pictures row by row into one atlas, up to eight across, and records each rectangle in the
 * same order, so list position and sprite index agree. The folder is taken from the sheet's name,
 * so a name such as "Sprites/GAMEL" creates Sprites.
 */
#include "sheet.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <nlohmann/json.hpp>

namespace genassets {

namespace {

// A transparent gap between pictures keeps linear filtering from bleeding one
// sprite's edge into its neighbour.
constexpr int kGap = 2;
constexpr int kColumns = 8;

} // namespace

bool writeSheet(const std::filesystem::path& out, const std::string& name,
                const std::vector<Canvas>& sprites) {
    assert(!sprites.empty() && "a sheet needs at least one sprite");
    const int w = sprites.front().width();
    const int h = sprites.front().height();
    const int n = static_cast<int>(sprites.size());
    const int cols = std::min(n, kColumns);
    // Rounds up so that a part-filled row still counts: 26 pictures in 8 columns give 33 / 8 = 4
    // rows. Gaps lie only between pictures, hence one fewer than the columns or rows.
    const int rows = (n + cols - 1) / cols;
    Canvas atlas(cols * w + (cols - 1) * kGap, rows * h + (rows - 1) * kGap);
    nlohmann::ordered_json rects = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) {
        assert(sprites[i].width() == w && sprites[i].height() == h && "sprites of one size");
        const int x = (i % cols) * (w + kGap);
        const int y = (i / cols) * (h + kGap);
        atlas.draw(sprites[i], x, y);
        rects.push_back({{"x", x}, {"y", y}, {"w", w}, {"h", h}});
    }
    const std::filesystem::path base = out / name;
    std::filesystem::create_directories(base.parent_path());
    std::ofstream json(base.string() + ".json", std::ios::binary);
    json << nlohmann::ordered_json{{"sprites", rects}}.dump() << '\n';
    return static_cast<bool>(json) && atlas.writePng(base.string() + ".png");
}

} // namespace genassets
