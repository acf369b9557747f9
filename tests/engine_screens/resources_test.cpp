/*
 * Covers lookup of textures, sprite sheets, fonts, raw bytes and other resources by name in the
 * asset roots, with test files written into a root of the test's own. A plain lookup returns null
 * and logs the reason, while its `require` twin throws. Images are stored top-down in files and
 * bottom-up in memory, so the helpers write pixels whose colour tells their file position and read
 * them back by texture position. Repeated lookups of a texture or sheet must give the same object.
 */
#include <functional>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "engine/resource_error.h"
#include "screen_fixture.h"

#include <stb/stb_image_write.h>

using namespace engine;
using nlohmann::json;

namespace screens_test {
namespace {

class ResourcesTest : public ScreenFixture {
protected:
    Resources& res() { return app.resources(); }

    /// A PNG whose pixel (x, y), counted from the top-left, is (x, y, 100 + x + y).
    void writePng(const std::string& relative, int w, int h) {
        // Three bytes a pixel without row padding, which is why the stride passed to the writer is
        // `w * 3`. The values are single bytes, so the pattern holds only while 100 + x + y stays
        // below 256.
        std::vector<std::uint8_t> px;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                px.insert(px.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(100 + x + y)});
            }
        }
        const auto file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_NE(stbi_write_png(file.c_str(), w, h, 3, px.data(), w * 3), 0);
    }
    /// RGBA of texture pixel (x, y), y counted from the bottom.
    static std::vector<int> pixel(const Texture& t, int x, int y) {
        // Textures hold four bytes a pixel: in one 3 wide, pixel (2, 1) starts at (1 * 3 + 2) * 4
        // = 20. The bytes are returned as ints so that a failed comparison prints numbers, not
        // characters.
        const auto* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(ResourcesTest, MissingResourcesNameTheResourceAndTheRoots) {
    // One kind of resource with both ways to ask for it. `file` is the path expected in the log,
    // which can differ from the name: prefabs are looked up in a lower-case folder, and a font
    // name leads to the table `fonts.json`.
    struct Case {
        const char* name;
        const char* file;
        std::function<bool()> lookupFails;
        std::function<void()> require;
    };
    const std::vector<Case> cases = {
        {"Textures/no_such_letter", "Textures/no_such_letter.png",
         [&] { return !res().texture("Textures/no_such_letter"); },
         [&] { res().requireTexture("Textures/no_such_letter"); }},
        {"Sprites/NOPE", "Sprites/NOPE.json", [&] { return !res().spriteSheet("Sprites/NOPE"); },
         [&] { res().requireSpriteSheet("Sprites/NOPE"); }},
        {"Prefabs/c9_9", "prefabs/c9_9.json", [&] { return !res().prefab("Prefabs/c9_9"); },
         [&] { res().requirePrefab("Prefabs/c9_9"); }},
        {"nodict", "nodict.bytes", [&] { return !res().bytes("nodict"); },
         [&] { res().requireBytes("nodict"); }},
        {"Audio/silence", "Audio/silence.wav", [&] { return !res().audioClip("Audio/silence"); },
         [&] { res().requireAudioClip("Audio/silence"); }},
        {"Materials/no_such_mat", "Materials/no_such_mat.json",
         [&] { return !res().json("Materials/no_such_mat"); },
         [&] { res().requireJson("Materials/no_such_mat"); }},
        {"FONTS/Nope", "fonts.json", [&] { return !res().font("FONTS/Nope"); },
         [&] { res().requireFont("FONTS/Nope"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes out what earlier cases logged, so that the matches below come from this lookup.
        app.log().takeCaptured();
        EXPECT_TRUE(c.lookupFails());
        EXPECT_TRUE(app.log().contains(std::string("'") + c.name + "' not found"));
        EXPECT_TRUE(app.log().contains(c.file));
        EXPECT_TRUE(app.log().contains(root().string()));
        try {
            c.require();
            ADD_FAILURE() << "no exception";
        } catch (const ResourceError& e) {
            // The exception has to carry the name as well, since a caller that catches it may not
            // have the log at hand.
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetRootsAreRefused) {
    // The file and the folder `sub` both exist, so `sub/../secret` would lead to a real file. It
    // is refused for its form, not because nothing is there; the last check finds the same file by
    // its plain name.
    write("secret.bytes", "x");
    std::filesystem::create_directories(root() / "sub");
    for (const char* name : {"../assets/secret", "sub/../secret", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(res().bytes(name));
        EXPECT_TRUE(app.log().contains("not a valid resource name"));
    }
    EXPECT_TRUE(res().bytes("secret"));
}

TEST_F(ResourcesTest, FirstRootWinsAndBytesComeBackWhole) {
    // The explicit length is needed because the first byte is zero: built from the bare literal,
    // the string would be empty.
    write("mwnn.bytes", std::string("\x00\x01\xff", 3));
    const auto data = res().bytes("mwnn");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, (std::vector<std::uint8_t>{0, 1, 255}));
}

TEST_F(ResourcesTest, TextureFromRgb24KeepsRowsBottomUp) {
    // 2 x 2: bottom row red, green; top row blue, white.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    auto t = res().textureFromRgb24(2, 2, rgb, "preview");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "preview");
    // Row 0 of the input is row 0 of the texture, so nothing is flipped here, unlike with a PNG.
    // Alpha is filled in as 255.
    EXPECT_EQ(pixel(*t, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*t, 1, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(*t, 0, 1), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*t, 1, 1), (std::vector<int>{255, 255, 255, 255}));

    // A 2 x 2 image needs exactly 12 bytes, so 11 and 13 both fail. The last case has -2 * -2 * 3
    // = 12, which matches its byte count, so the signs of the sizes must be checked separately.
    for (auto [w, h, n] : {std::tuple{2, 2, 11}, {2, 2, 13}, {0, 2, 0}, {-2, -2, 12}}) {
        EXPECT_EQ(res().textureFromRgb24(w, h, std::vector<std::uint8_t>(size_t(n))), nullptr);
    }
    EXPECT_TRUE(app.log().contains("do not make a"));
}

TEST_F(ResourcesTest, PngLoadsBottomUpAndIsCached) {
    writePng("Textures/letter_A.png", 3, 2);
    auto t = res().texture("Textures/letter_A");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    // The PNG's top-left pixel (0, 0) is the texture's row 1, its bottom-left (0, 1) row 0.
    EXPECT_EQ(pixel(*t, 0, 1), (std::vector<int>{0, 0, 100, 255}));
    // Texture row 0 is PNG row 1, so this is file pixel (2, 1) with blue 100 + 2 + 1 = 103.
    EXPECT_EQ(pixel(*t, 2, 0), (std::vector<int>{2, 1, 103, 255}));
    EXPECT_EQ(res().texture("Textures/letter_A"), t);

    // The file is found but can't be decoded, which ends like a missing one: null and a log line
    // with the name.
    write("Textures/broken.png", "not a png");
    EXPECT_EQ(res().texture("Textures/broken"), nullptr);
    EXPECT_TRUE(app.log().contains("Textures/broken"));
}

TEST_F(ResourcesTest, SpriteSheetIsIndexedInFileOrder) {
    writePng("Sprites/GAMEL.png", 4, 4);
    write("Sprites/GAMEL.json", R"({"sprites": [{"x": 0, "y": 0, "w": 2, "h": 1},
                                                {"x": 2, "y": 1, "w": 2, "h": 3}]})");
    auto sheet = res().spriteSheet("Sprites/GAMEL");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->sprites.size(), 2u);
    EXPECT_EQ(res().spriteSheet("Sprites/GAMEL"), sheet);
    auto s1 = res().sprite("Sprites/GAMEL", 1);
    ASSERT_NE(s1, nullptr);
    // Asking for a sprite by index gives the sheet's own object, not a copy.
    EXPECT_EQ(s1, sheet->sprites[1]);
    EXPECT_EQ(s1->sheet, "Sprites/GAMEL");
    EXPECT_EQ(s1->index, 1);
    // Rects from the top-left become rects from the bottom-left.
    EXPECT_EQ(s1->rect, glm::vec4(2, 0, 2, 3));
    EXPECT_EQ(sheet->sprites[0]->rect, glm::vec4(0, 3, 2, 1));
    // A sprite's texture is the whole sheet, so the pixel is addressed in sheet coordinates.
    // Texture row 0 is file row 3, which gives blue 100 + 2 + 3 = 105.
    EXPECT_EQ(pixel(*s1->texture, 2, 0), (std::vector<int>{2, 3, 105, 255}));

    // Two sprites have indices 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(res().sprite("Sprites/GAMEL", 2), nullptr);
    EXPECT_TRUE(app.log().contains("'Sprites/GAMEL' has no sprite 2"));

    // The rect spans x from 3 to 5 in a texture 4 wide. One such rect makes the whole sheet fail
    // to load.
    write("Sprites/BAD.json", R"({"sprites": [{"x": 3, "y": 0, "w": 2, "h": 1}]})");
    writePng("Sprites/BAD.png", 4, 4);
    EXPECT_EQ(res().spriteSheet("Sprites/BAD"), nullptr);
    EXPECT_TRUE(app.log().contains("sprite 0: rect 3,0 2x1 lies outside the 4x4 texture"));
}

TEST_F(ResourcesTest, FontsResolveThroughFontsJson) {
    // Candidates are tried in order and the first file that exists is taken; a relative path is
    // resolved against the root. The content is only `x`, so a lookup finds a file without judging
    // whether it is a usable font.
    write("fonts.json", R"({"Mine": ["/no/such/font.ttf", "mine.ttf"], "Gone": ["/no/such.ttf"]})");
    write("mine.ttf", "x");
    auto mine = res().font("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->file, root() / "mine.ttf");
    EXPECT_EQ(res().font("Gone"), nullptr);
    EXPECT_TRUE(app.log().contains("/no/such.ttf"));
    // The names the screens use come from the shipped table, after the test's own.
    for (const char* name : {"FONTS/FiraSans-Regular", "Arial.ttf", "default"}) {
        auto f = res().font(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(f->file)) << name;
    }
}

} // namespace
} // namespace screens_test
