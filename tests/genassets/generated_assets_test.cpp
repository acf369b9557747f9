// The generated assets as the game and the build rely on them: every file in place,
// sheets with enough well-formed sprites, letter faces that read, materials named by
// their letter, sound clips that are valid, unclipped and loop without a click, and
// output that is the same byte for byte on every run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <stb/stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = LEXIDICE_ASSETS_DIR;

// Reads in binary mode, so that no byte is translated. A file that cannot be opened gives an empty
// vector and no error.
std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream is(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()};
}

// Pixels lie row by row, four bytes each. at() does not check its range, so callers confirm the
// image size or the rectangle first; the cast makes the index arithmetic run in size_t.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Asks the decoder for four channels whatever the file holds, so an image without alpha reads as
// fully opaque. If decoding fails, rgba stays empty.
Image loadPng(const fs::path& file) {
    Image img;
    int channels = 0;
    stbi_uc* px = stbi_load(file.string().c_str(), &img.width, &img.height, &channels, 4);
    if (px != nullptr) {
        img.rgba.assign(px, px + static_cast<std::size_t>(img.width) * img.height * 4);
        stbi_image_free(px);
    }
    return img;
}

// minSprites is a lower bound, so a sheet may grow, while spriteSize is the exact side of each
// sprite in pixels.
struct SheetCase {
    const char* name;
    std::size_t minSprites;
    int spriteSize;
};

TEST(GeneratedAssets, SpriteSheetsHoldSeparateNonEmptySpritesOnTransparency) {
    const SheetCase sheets[] = {
        {"GAMEL", 20, 128}, {"achievpic", 16, 128}, {"dynamic", 5, 128},
        {"ERRORS", 1, 128}, {"content", 1, 256},
    };
    for (const SheetCase& s : sheets) {
        SCOPED_TRACE(s.name);
        const Image png = loadPng(kAssets / "Sprites" / (std::string(s.name) + ".png"));
        ASSERT_GT(png.width, 0);
        std::ifstream json(kAssets / "Sprites" / (std::string(s.name) + ".json"));
        const auto rects = nlohmann::json::parse(json).at("sprites");
        ASSERT_GE(rects.size(), s.minSprites);
        std::set<std::pair<int, int>> origins;
        for (const auto& r : rects) {
            const int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
            EXPECT_EQ(w, s.spriteSize);
            EXPECT_EQ(h, s.spriteSize);
            // Fatal, because the pixel reads below rely on the rectangle lying inside the sheet.
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= png.width && y + h <= png.height);
            // Equal-sized sprites on distinct origins of a grid do not overlap.
            EXPECT_TRUE(origins.insert({x, y}).second);
            // Two opposite corners must be fully transparent, which catches a sprite drawn on a
            // filled background.
            EXPECT_EQ(png.at(x, y)[3], 0) << "corner of sprite at " << x << "," << y;
            EXPECT_EQ(png.at(x + w - 1, y + h - 1)[3], 0);
            int opaque = 0;
            for (int j = y; j < y + h; ++j) {
                for (int i = x; i < x + w; ++i) {
                    opaque += png.at(i, j)[3] > 200 ? 1 : 0;
                }
            }
            // More than a tenth of the area must be nearly opaque: for a sprite of 128 that is
            // over 1638 of 16384 pixels.
            EXPECT_GT(opaque, w * h / 10) << "sprite at " << x << "," << y << " is nearly empty";
        }
    }
    const Image icon = loadPng(kAssets / "Icons" / "lexidice.png");
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 256);
}

// A face is opaque, the letter is dark on light, about two thirds of the face tall
// and centred; no two faces are alike.
TEST(GeneratedAssets, LetterFacesShowOneCentredDarkLetterEach) {
    std::vector<std::vector<std::uint8_t>> faces;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(std::string(1, letter));
        const Image face =
            loadPng(kAssets / "Textures" / ("letter_" + std::string(1, letter) + ".png"));
        ASSERT_EQ(face.width, 256);
        ASSERT_EQ(face.height, 256);
        // The box starts inside out, so the first dark pixel sets all four sides. If none is
        // found, x1 stays at -1, which the check after the loops looks for.
        int x0 = 256, y0 = 256, x1 = -1, y1 = -1;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const std::uint8_t* p = face.at(x, y);
                ASSERT_EQ(p[3], 255);
                // Dark means that the three channels average below 80, a sum under 240; the paler
                // pixels of a smoothed edge do not widen the box.
                if (p[0] + p[1] + p[2] < 3 * 80) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        ASSERT_GE(x1, 0) << "no dark letter";
        EXPECT_GE(face.at(128, 24)[0], 200) << "the face is not light";
        // The limits leave the same margin of 20 pixels on every side, as 255 - 235 = 20.
        EXPECT_GE(x0, 20);
        EXPECT_LE(x1, 235);
        EXPECT_GE(y0, 20);
        EXPECT_LE(y1, 235);
        // The middle of the box is compared, not the weight of the letter: a box from 60 to 190
        // has its middle at 125 and passes.
        EXPECT_NEAR((x0 + x1) / 2.0, 128.0, 6.0);
        EXPECT_NEAR((y0 + y1) / 2.0, 128.0, 6.0);
        // With the limits above, the difference between the top and bottom rows lies between 140
        // and 215.
        EXPECT_GE(y1 - y0, 140);
        // Compares all pixels with every earlier face, so a letter drawn twice under two names is
        // caught.
        EXPECT_TRUE(std::find(faces.begin(), faces.end(), face.rgba) == faces.end())
            << "the same as an earlier face";
        faces.push_back(face.rgba);
    }
}

TEST(GeneratedAssets, DieCuesAreDarkDiscsWithALightFigureOnTransparency) {
    std::vector<std::string> names{"found_mark"};
    for (int n = 1; n <= 12; ++n) {
        names.push_back("trace_" + std::to_string(n));
    }
    std::vector<std::vector<std::uint8_t>> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Image cue = loadPng(kAssets / "Textures" / (name + ".png"));
        ASSERT_EQ(cue.width, 128);
        ASSERT_EQ(cue.height, 128);
        EXPECT_EQ(cue.at(2, 2)[3], 0) << "the corners let the face show";
        // Inside the rim: the disc's dark ground and the figure's light strokes, both plenty.
        int dark = 0;
        int light = 0;
        // The sampled square runs from 24 to 103 both ways, 80 × 80 = 6400 pixels. More than 2133
        // of them must be dark and more than 320 light.
        for (int y = 24; y < 104; ++y) {
            for (int x = 24; x < 104; ++x) {
                const std::uint8_t* p = cue.at(x, y);
                const int sum = p[0] + p[1] + p[2];
                // An average below 60 is dark and one above 220 is light. Shades between them,
                // such as smoothed edges, count as neither.
                dark += sum < 3 * 60 ? 1 : 0;
                light += sum > 3 * 220 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 80 * 80 / 3);
        EXPECT_GT(light, 80 * 80 / 20);
        const nlohmann::json material =
            nlohmann::json::parse(std::ifstream(kAssets / "Materials" / (name + ".json")));
        // A missing texture key reads as an empty string, so it fails this comparison instead of
        // throwing.
        EXPECT_EQ(material.value("texture", ""), "Textures/" + name);
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), cue.rgba) == seen.end())
            << "the same as an earlier mark";
        seen.push_back(cue.rgba);
    }
}

TEST(GeneratedAssets, EveryMaterialIsNamedByItsLetterAndShowsItsFace) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string l(1, letter);
        SCOPED_TRACE(l);
        std::ifstream is(kAssets / "Materials" / ("mat_" + l + ".json"));
        ASSERT_TRUE(is);
        const auto m = nlohmann::json::parse(is);
        const std::string name = m.at("name");
        // The letter is the fifth character of the name, so the length is made sure of before
        // index 4 is read.
        ASSERT_GT(name.size(), 4u);
        EXPECT_EQ(name[4], letter);
        EXPECT_EQ(m.at("color"), nlohmann::json::parse("[1,1,1,1]"));
        const std::string texture = m.at("texture");
        EXPECT_EQ(texture, "Textures/letter_" + l);
        // The material stores its texture path without an extension, so .png is added to find the
        // file.
        EXPECT_TRUE(fs::exists(kAssets / (texture + ".png")));
    }
}

// A rate of 0 marks a file whose header was refused.
struct Wav {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a little-endian number of up to four bytes, starting from its highest byte: 44 AC in hex
// becomes AC44, which is 44100. The caller must make sure that the bytes exist.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// Accepts only the canonical 44-byte header of 16-bit mono PCM, the form the
// generator promises.
Wav readWav(const fs::path& file) {
    const auto b = readBytes(file);
    Wav w;
    const auto text = [&](std::size_t at) {
        return std::string(b.begin() + at, b.begin() + at + 4);
    };
    // The size test comes first, so that a short file ends the condition before any header byte is
    // read. The RIFF size leaves out its own first 8 bytes, the data size the whole 44-byte
    // header, and the byte rate is twice the sample rate because a mono sample takes 2 bytes.
    if (b.size() < 44 || text(0) != "RIFF" || text(8) != "WAVE" || text(12) != "fmt " ||
        le(b, 16, 4) != 16 || le(b, 20, 2) != 1 || le(b, 22, 2) != 1 || le(b, 34, 2) != 16 ||
        text(36) != "data" || le(b, 4, 4) != b.size() - 8 || le(b, 40, 4) != b.size() - 44 ||
        le(b, 28, 4) != le(b, 24, 4) * 2) {
        return w;
    }
    w.rate = static_cast<int>(le(b, 24, 4));
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        // The cast restores the sign: FFFF in hex is read as 65535 and becomes -1.
        w.samples.push_back(static_cast<std::int16_t>(le(b, at, 2)));
    }
    return w;
}

// Both time limits are inclusive. Only clips with loop set are checked for how their end meets
// their start.
struct ClipCase {
    const char* name;
    bool loop;
    double minSeconds;
    double maxSeconds;
};

TEST(GeneratedAssets, SoundClipsAreValidUnclippedAndJoinWithoutAClick) {
    const ClipCase clips[] = {
        {"menuc", true, 8.0, 12.0},     {"00_loading", true, 4.0, 12.0},
        {"03_endg", true, 4.0, 12.0},   {"01_guess", false, 0.2, 1.0},
        {"02_loose", false, 0.15, 0.6}, {"05_click", false, 0.005, 0.08},
    };
    constexpr int kMinusOneDb = 29204; // 32767 × 10^(−1/20)
    constexpr int kNearZero = 328;     // 1 % of full scale
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.name);
        const Wav w = readWav(kAssets / "Audio" / (std::string(c.name) + ".wav"));
        // Stops on a refused header, whose rate of 0 would otherwise be the divisor in the next
        // line.
        ASSERT_TRUE(w.rate == 22050 || w.rate == 44100) << "bad header";
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        int step = 0;
        for (std::size_t i = 0; i < w.samples.size(); ++i) {
            // Widened to int before abs, since -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(w.samples[i])));
            if (i > 0) {
                // The largest jump between neighbouring samples serves as the yardstick for the
                // join of a looping clip.
                step = std::max(step, std::abs(w.samples[i] - w.samples[i - 1]));
            }
        }
        EXPECT_LE(peak, kMinusOneDb);
        // A quarter of the ceiling is 7301, about 12 dB below it.
        EXPECT_GE(peak, kMinusOneDb / 4) << "far too quiet";
        const int first = w.samples.front();
        const int last = w.samples.back();
        // Starting and ending near silence keeps a clip from clicking when it begins or stops,
        // looping or not.
        EXPECT_LE(std::abs(first), kNearZero);
        EXPECT_LE(std::abs(last), kNearZero);
        if (c.loop) {
            // A rising zero crossing across the join: the wave goes on in phase.
            EXPECT_LT(last, 0);
            EXPECT_GE(first, 0);
            // The jump from the last sample back to the first may be no larger than one inside the
            // clip: with -100 and 50 it is 150, so step must be at least 150.
            EXPECT_LE(first - last, step);
        }
    }
}

TEST(GeneratedAssets, GenerationIsDeterministic) {
    // A folder of this process's own: two test runs on one machine must not share it.
    const fs::path again =
        fs::path(testing::TempDir()) / ("genassets_again-" + std::to_string(::getpid()));
    // Process numbers come round again, and files left by an earlier run would be compared and
    // counted too.
    fs::remove_all(again);
    // Each path is quoted, so that a space in it does not split it into two arguments for the
    // shell.
    const std::string command = std::string("\"") + GENASSETS_EXE + "\" \"" + again.string() +
                                "\" \"" + LEXIDICE_ASSET_FONT + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (entry.is_regular_file()) {
            const fs::path rel = fs::relative(entry.path(), again);
            // A generated file with no counterpart among the assets is compared with an empty
            // vector, so it shows up as a difference under its relative path.
            EXPECT_EQ(readBytes(entry.path()), readBytes(kAssets / rel)) << rel;
            ++compared;
        }
    }
    // Letters, menu faces, sheets, the icon, clips, and the twelve trace numbers and the found
    // mark with their materials.
    EXPECT_EQ(compared, 26u * 2 + 6 * 2 + 6 + 1 + 6 * 2 + 13 * 2);
    fs::remove_all(again);
}

} // namespace
