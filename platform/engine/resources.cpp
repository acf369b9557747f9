// Resources: files found by name under the asset roots, loaded once and cached.
//
// [SECTION] Names and roots
// [SECTION] JSON documents and prefabs
// [SECTION] Raw bytes
// [SECTION] Textures and sprites
// [SECTION] Fonts and sound clips
#include "resources.h"

#include "app.h"
#include "png_decoder.h"
#include "resource_error.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <iterator>

// ---------------------------------------------------------------------------------------
// [SECTION] Names and roots

namespace engine {

namespace {

namespace fs = std::filesystem;

/// Names come from screen files; only plain relative paths inside a root are allowed.
bool safeName(std::string_view name) {
    // A NUL would end the path early once it is handed to the system as a C string, so the file
    // opened would not be the one named.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // Compares whole path components, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : fs::path(name)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

std::string_view stripPrefix(std::string_view name, std::string_view prefix) {
    return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

// An empty file gives an empty vector, which callers can tell apart from nullopt, the result for a
// file that cannot be opened.
std::optional<std::vector<std::uint8_t>> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return data;
}

// A missing key, a string and a float such as 3.0 are all refused. The exception is caught in
// loadSpriteSheet, which adds the sheet, the file and the sprite's index to the message.
int intField(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) {
        throw std::runtime_error(fmt::format("'{}' must be a whole number", key));
    }
    return it->get<int>();
}

} // namespace

// Only a reference to `app` is kept, for its log, so the App must outlive this object.
Resources::Resources(App& app, std::vector<fs::path> roots) : app_(app), roots_(std::move(roots)) {}

void Resources::addRootFirst(fs::path root) {
    // A new list rather than an insert at the front: GCC 12 reports that insert's in-place move
    // of the paths as a possible null dereference.
    std::vector<fs::path> roots{std::move(root)};
    roots.insert(roots.end(), roots_.begin(), roots_.end());
    roots_ = std::move(roots);
    // A cached name may now resolve to a file under the new root, so old entries must not answer
    // for it.
    clearCache();
}

// Drops only the caches' own references. Objects already handed out live on with their holders,
// and the next lookup of the same name builds a separate object.
void Resources::clearCache() {
    jsonCache_.clear();
    prefabCache_.clear();
    textureCache_.clear();
    sheetCache_.clear();
}

std::optional<fs::path> Resources::findFile(std::string_view name,
                                            std::string_view extension) const {
    if (!safeName(name)) {
        return std::nullopt;
    }
    // The extension is appended, not substituted: "a.b" with ".json" looks for "a.b.json".
    const std::string relative = std::string(name) + std::string(extension);
    for (const auto& root : roots_) {
        std::error_code ec;
        fs::path candidate = root / relative;
        // The error_code overload does not throw: a root that is absent or cannot be examined
        // counts as not having the file, and the search goes on to the next root.
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::screenFile(std::string_view name) const {
    // The name check in findFile runs on the assembled path, so a ".." left after the prefix is
    // removed is still refused.
    return findFile("screens/" + std::string(stripPrefix(name, "Scenes/")), ".json");
}

// findFile returns nullopt both for a refused name and for an absent file; checking the name again
// here tells the two apart in the message. `file` is display text only, and loadFont passes a
// phrase rather than a path.
std::string Resources::missing(std::string_view kind, std::string_view name,
                               std::string_view file) const {
    std::vector<std::string> roots;
    for (const auto& r : roots_) {
        roots.push_back(r.string());
    }
    if (!safeName(name)) {
        return fmt::format("{} '{}': not a valid resource name", kind, name);
    }
    return fmt::format("{} '{}' not found (looked for {} under {})", kind, name, file,
                       roots.empty() ? std::string("no asset roots")
                                     : fmt::format("{}", fmt::join(roots, ", ")));
}

// The load* methods return an empty value along with an error, so after logging the caller
// receives null. A loader that reports an error must keep to that, since the value is passed on
// unchecked.
template <typename T> T Resources::orLog(Loaded<T> loaded) {
    if (!loaded.error.empty()) {
        app_.log().error(loaded.error);
    }
    return std::move(loaded.value);
}

template <typename T> T Resources::orThrow(Loaded<T> loaded) {
    if (!loaded.error.empty()) {
        throw ResourceError(loaded.error);
    }
    return std::move(loaded.value);
}

// ---------------------------------------------------------------------------------------
// [SECTION] JSON documents and prefabs

auto Resources::loadJson(std::string_view name) -> Loaded<std::shared_ptr<const nlohmann::json>> {
    // The cache is keyed by the name as given and filled only on success. A failed lookup
    // therefore searches the roots again each time, and finds a file that has been added since.
    if (auto it = jsonCache_.find(name); it != jsonCache_.end()) {
        return {it->second, {}};
    }
    const auto file = findFile(name, ".json");
    if (!file) {
        return {nullptr, missing("JSON document", name, std::string(name) + ".json")};
    }
    std::ifstream in(*file);
    // The last argument turns parse exceptions off; malformed text yields a discarded value
    // instead, tested next.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        return {nullptr,
                fmt::format("JSON document '{}': {} is not valid JSON", name, file->string())};
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
    jsonCache_.emplace(std::string(name), shared);
    return {shared, {}};
}

std::shared_ptr<const nlohmann::json> Resources::json(std::string_view name) {
    return orLog(loadJson(name));
}
std::shared_ptr<const nlohmann::json> Resources::requireJson(std::string_view name) {
    return orThrow(loadJson(name));
}

auto Resources::loadPrefab(std::string_view name) -> Loaded<std::shared_ptr<const Prefab>> {
    // Keyed by the name before its prefix is removed, so "Prefabs/X" and "X" read the same file
    // but give two separate objects.
    if (auto it = prefabCache_.find(name); it != prefabCache_.end()) {
        return {it->second, {}};
    }
    const std::string relative = "prefabs/" + std::string(stripPrefix(name, "Prefabs/"));
    const auto file = findFile(relative, ".json");
    if (!file) {
        return {nullptr, missing("prefab", name, relative + ".json")};
    }
    std::ifstream in(*file);
    std::string parseError;
    nlohmann::json root;
    try {
        // Uses the throwing form of parse, unlike loadJson, so that the parser's own description
        // of the error reaches the message.
        root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return {nullptr, fmt::format("{}: malformed JSON: {}", file->string(), e.what())};
    }
    if (!root.is_object()) {
        return {nullptr, fmt::format("{}: a prefab file holds one object", file->string())};
    }
    auto prefab = std::make_shared<const Prefab>(Prefab{std::string(name), file->string(), root});
    prefabCache_.emplace(std::string(name), prefab);
    return {prefab, {}};
}

std::shared_ptr<const Prefab> Resources::prefab(std::string_view name) {
    return orLog(loadPrefab(name));
}
std::shared_ptr<const Prefab> Resources::requirePrefab(std::string_view name) {
    return orThrow(loadPrefab(name));
}

// ---------------------------------------------------------------------------------------
// [SECTION] Raw bytes

auto Resources::loadBytes(std::string_view name) -> Loaded<std::vector<std::uint8_t>> {
    // Nothing is cached here: each call reads the file again and the caller owns the resulting
    // vector.
    const auto file = findFile(name, ".bytes");
    if (!file) {
        return {{}, missing("bytes", name, std::string(name) + ".bytes")};
    }
    auto data = readFile(*file);
    if (!data) {
        return {{}, fmt::format("bytes '{}': cannot read {}", name, file->string())};
    }
    return {std::move(*data), {}};
}

// Does not go through orLog, which would turn a failure into an empty vector, the same result as
// for an empty file.
std::optional<std::vector<std::uint8_t>> Resources::bytes(std::string_view name) {
    auto loaded = loadBytes(name);
    if (!loaded.error.empty()) {
        app_.log().error(loaded.error);
        return std::nullopt;
    }
    return std::move(loaded.value);
}
std::vector<std::uint8_t> Resources::requireBytes(std::string_view name) {
    return orThrow(loadBytes(name));
}

// ---------------------------------------------------------------------------------------
// [SECTION] Textures and sprites

auto Resources::loadTexture(std::string_view name) -> Loaded<std::shared_ptr<Texture>> {
    if (auto it = textureCache_.find(name); it != textureCache_.end()) {
        return {it->second, {}};
    }
    const auto file = findFile(name, ".png");
    if (!file) {
        return {nullptr, missing("texture", name, std::string(name) + ".png")};
    }
    const auto data = readFile(*file);
    std::string error;
    // `texture` is null either because the file could not be read, when `error` stays empty, or
    // because decoding failed; the message below picks its reason accordingly.
    auto texture = data ? decodePng(*data, error) : nullptr;
    if (!texture) {
        return {nullptr, fmt::format("texture '{}': cannot read {}: {}", name, file->string(),
                                     data ? error : "unreadable file")};
    }
    texture->name = std::string(name);
    // Lets the renderer free the pixels after the upload. As the texture is cached, a later lookup
    // may return it with `rgba` already empty, so code using it should rely on width and height
    // only, as the sprite code below does.
    texture->gpuOnly = true;
    textureCache_.emplace(std::string(name), texture);
    return {texture, {}};
}

std::shared_ptr<Texture> Resources::texture(std::string_view name) {
    return orLog(loadTexture(name));
}
std::shared_ptr<Texture> Resources::requireTexture(std::string_view name) {
    return orThrow(loadTexture(name));
}

auto Resources::loadSpriteSheet(std::string_view name) -> Loaded<std::shared_ptr<SpriteSheet>> {
    if (auto it = sheetCache_.find(name); it != sheetCache_.end()) {
        return {it->second, {}};
    }
    // The layout and the picture are searched for separately, so they may come from different
    // roots: a first root holding only NAME.json is combined with the NAME.png of a later one. The
    // rects are checked against whichever picture was found.
    const auto layoutFile = findFile(name, ".json");
    if (!layoutFile) {
        return {nullptr, missing("sprite sheet", name, std::string(name) + ".json")};
    }
    auto texture = loadTexture(name);
    if (!texture.error.empty()) {
        return {nullptr, texture.error};
    }
    std::ifstream in(*layoutFile);
    const auto layout = nlohmann::json::parse(in, nullptr, false);
    const auto sprites = layout.is_object() ? layout.find("sprites") : layout.end();
    // The order of these tests matters: `sprites` is dereferenced only once it is known not to be
    // the end iterator.
    if (layout.is_discarded() || !layout.is_object() || sprites == layout.end() ||
        !sprites->is_array()) {
        return {nullptr, fmt::format("sprite sheet '{}': {} must be {{\"sprites\": [...]}}", name,
                                     layoutFile->string())};
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name = std::string(name);
    const Texture& tex = *texture.value;
    // One bad entry fails the whole sheet. Skipping it would shift the later sprites, whose
    // position in the vector is the index that callers ask for. The sheet enters the cache only
    // after the loop has finished.
    for (size_t i = 0; i < sprites->size(); ++i) {
        const auto& entry = (*sprites)[i];
        try {
            if (!entry.is_object()) {
                throw std::runtime_error("must be an object");
            }
            const int x = intField(entry, "x");
            const int y = intField(entry, "y");
            const int w = intField(entry, "w");
            const int h = intField(entry, "h");
            // A rect may touch the edge but not cross it: in a texture 64 pixels wide, x = 48 with
            // w = 16 is accepted and x = 49 is not.
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tex.width || y + h > tex.height) {
                throw std::runtime_error(
                    fmt::format("rect {},{} {}x{} lies outside the {}x{} texture", x, y, w, h,
                                tex.width, tex.height));
            }
            // The vertical flip below, worked for a texture 64 pixels high: an entry with y = 0
            // and h = 16, the top strip, gets y = 64 - 0 - 16 = 48 counted from the bottom.
            auto sprite = std::make_shared<Sprite>();
            sprite->sheet = sheet->name;
            sprite->index = static_cast<int>(i);
            sprite->texture = texture.value;
            // The layout counts rows from the top; textures and sprites from the bottom.
            sprite->rect = {x, tex.height - y - h, w, h};
            sheet->sprites.push_back(std::move(sprite));
        } catch (const std::exception& e) {
            return {nullptr, fmt::format("sprite sheet '{}': {} sprite {}: {}", name,
                                         layoutFile->string(), i, e.what())};
        }
    }
    sheetCache_.emplace(std::string(name), sheet);
    return {sheet, {}};
}

std::shared_ptr<SpriteSheet> Resources::spriteSheet(std::string_view name) {
    return orLog(loadSpriteSheet(name));
}
std::shared_ptr<SpriteSheet> Resources::requireSpriteSheet(std::string_view name) {
    return orThrow(loadSpriteSheet(name));
}

auto Resources::loadSprite(std::string_view name, int index) -> Loaded<std::shared_ptr<Sprite>> {
    // The mere presence of NAME.json decides the kind, so a malformed layout is reported as an
    // error and does not fall back to the whole picture. The roots are searched on every call,
    // even when the sheet is cached.
    if (!findFile(name, ".json")) {
        // A plain picture is one sprite, the whole texture.
        auto texture = loadTexture(name);
        if (!texture.error.empty()) {
            return {nullptr, texture.error};
        }
        if (index != 0) {
            return {nullptr,
                    fmt::format("sprite '{}' has no sprite {} (a plain texture has only 0)", name,
                                index)};
        }
        // Built anew on each call, so two lookups give different Sprite objects sharing one cached
        // texture, whereas a sheet's sprites are the same objects every time. `sheet` stays empty
        // to mark a texture's only sprite.
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture.value;
        sprite->rect = {0, 0, texture.value->width, texture.value->height};
        return {sprite, {}};
    }
    auto sheet = loadSpriteSheet(name);
    if (!sheet.error.empty()) {
        return {nullptr, sheet.error};
    }
    const auto& sprites = sheet.value->sprites;
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        return {nullptr, fmt::format("sprite sheet '{}' has no sprite {} ({} sprites)", name, index,
                                     sprites.size())};
    }
    // The sprite holds its own reference to the texture, so it stays usable after clearCache has
    // dropped the sheet.
    return {sprites[static_cast<size_t>(index)], {}};
}

std::shared_ptr<Sprite> Resources::sprite(std::string_view name, int index) {
    return orLog(loadSprite(name, index));
}
std::shared_ptr<Sprite> Resources::requireSprite(std::string_view name, int index) {
    return orThrow(loadSprite(name, index));
}

std::shared_ptr<Texture> Resources::textureFromRgb24(int width, int height,
                                                     std::span<const std::uint8_t> rgb,
                                                     std::string name) {
    // The signs are tested before the casts, since a negative size would become a huge size_t. A 2
    // x 2 picture needs exactly 2 * 2 * 3 = 12 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        app_.log().errorf("texture from RGB24 data: {} bytes do not make a {}x{} picture",
                          rgb.size(), width, height);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // `p` counts pixels, not bytes: pixel 1 is read from bytes 3 to 5 and written to bytes 4 to 7,
    // the last being an opaque alpha.
    for (size_t p = 0, n = rgb.size() / 3; p < n; ++p) {
        texture->rgba[p * 4] = rgb[p * 3];
        texture->rgba[p * 4 + 1] = rgb[p * 3 + 1];
        texture->rgba[p * 4 + 2] = rgb[p * 3 + 2];
        texture->rgba[p * 4 + 3] = 255;
    }
    // The texture is not cached, and `gpuOnly` keeps its default of false, so the pixels remain
    // readable after an upload.
    texture->revision = 1;
    return texture;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Fonts and sound clips

auto Resources::loadFont(std::string_view name) -> Loaded<std::shared_ptr<Font>> {
    // Every root's fonts.json is consulted in order; the first that names the font decides.
    std::vector<std::string> tried;
    for (const auto& root : roots_) {
        std::ifstream in(root / "fonts.json");
        if (!in) {
            continue;
        }
        const auto table = nlohmann::json::parse(in, nullptr, false);
        // Malformed JSON ends up here too, since a discarded value is not an object. It costs only
        // this root's table; the later roots are still consulted.
        if (!table.is_object()) {
            app_.log().warningf("{} is not a JSON object; ignored", (root / "fonts.json").string());
            continue;
        }
        const auto entry = table.find(name);
        if (entry == table.end()) {
            continue;
        }
        // A single string is wrapped in an array, so "A.ttf" and ["A.ttf"] go through the same
        // loop.
        const auto candidates = entry->is_string() ? nlohmann::json::array({*entry}) : *entry;
        for (const auto& c : candidates) {
            if (!c.is_string()) {
                continue;
            }
            fs::path file = c.get<std::string>();
            // A relative path is resolved against the root whose fonts.json names it, not against
            // the other roots; an absolute path is used as it stands.
            if (file.is_relative()) {
                file = root / file;
            }
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) {
                return {std::make_shared<Font>(Font{std::string(name), file}), {}};
            }
            tried.push_back(file.string());
        }
        // Reached once a table has named the font but none of its files exists. The search ends
        // here, so an entry in an earlier root hides one in a later root even when its own files
        // are absent.
        return {nullptr, fmt::format("font '{}': none of its files exists ({})", name,
                                     fmt::join(tried, ", "))};
    }
    return {nullptr, missing("font", name, "an entry in fonts.json")};
}

std::shared_ptr<Font> Resources::font(std::string_view name) {
    return orLog(loadFont(name));
}
std::shared_ptr<Font> Resources::requireFont(std::string_view name) {
    return orThrow(loadFont(name));
}

// Only locates the file. Its content is not opened here, so a damaged WAV still gives a clip, and
// each call makes a new object.
auto Resources::loadAudioClip(std::string_view name) -> Loaded<std::shared_ptr<AudioClip>> {
    const auto file = findFile(name, ".wav");
    if (!file) {
        return {nullptr, missing("sound clip", name, std::string(name) + ".wav")};
    }
    return {std::make_shared<AudioClip>(AudioClip{std::string(name), *file}), {}};
}

std::shared_ptr<AudioClip> Resources::audioClip(std::string_view name) {
    return orLog(loadAudioClip(name));
}
std::shared_ptr<AudioClip> Resources::requireAudioClip(std::string_view name) {
    return orThrow(loadAudioClip(name));
}

} // namespace engine
