// Resources: loads assets by name ("Prefabs/c0_0", "mwnn", "Sprites/GAMEL",
// "Textures/letter_A", "Audio/menuc", "FONTS/FiraSans-Regular") from the asset
// roots, first match wins. A name maps to a file by kind (docs/screens.md).
//
// Each lookup comes twice: the plain form returns null (or nullopt) and logs an
// error naming the resource and the roots searched; the require* form throws a
// ResourceError with the same message. Textures, sprite sheets, prefabs and JSON
// documents are cached: the same name gives the same shared object.
#pragma once

#include "prefab.h"
#include "resource_types.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;

class Resources {
public:
    Resources(App& app, std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    /// Adds a root searched before the others (a test's data, a mod folder).
    void addRootFirst(std::filesystem::path root);

    /// The file `name` + `extension` (".json") under the first root that has it;
    /// nullopt, without logging, when none has it or the name is not a plain relative path.
    std::optional<std::filesystem::path> findFile(std::string_view name,
                                                  std::string_view extension) const;
    /// The screen file of "Scenes/X" (screens/X.json); "X" alone works too.
    std::optional<std::filesystem::path> screenFile(std::string_view name) const;

    std::shared_ptr<const nlohmann::json> json(std::string_view name);
    std::shared_ptr<const nlohmann::json> requireJson(std::string_view name);
    /// "Prefabs/X" → prefabs/X.json.
    std::shared_ptr<const Prefab> prefab(std::string_view name);
    std::shared_ptr<const Prefab> requirePrefab(std::string_view name);
    /// Raw bytes: "mwnn" → mwnn.bytes.
    std::optional<std::vector<std::uint8_t>> bytes(std::string_view name);
    std::vector<std::uint8_t> requireBytes(std::string_view name);
    /// A PNG: "Textures/letter_A" → Textures/letter_A.png, RGBA rows bottom-up.
    std::shared_ptr<Texture> texture(std::string_view name);
    std::shared_ptr<Texture> requireTexture(std::string_view name);
    /// NAME.png with NAME.json = {"sprites": [{"x","y","w","h"}, ...]}, rects in
    /// pixels from the PNG's top-left; sprite i is entry i.
    std::shared_ptr<SpriteSheet> spriteSheet(std::string_view name);
    std::shared_ptr<SpriteSheet> requireSpriteSheet(std::string_view name);
    /// Sprite `index` of the sheet `name`; a plain texture (no NAME.json) is one
    /// sprite covering it, index 0.
    std::shared_ptr<Sprite> sprite(std::string_view name, int index = 0);
    std::shared_ptr<Sprite> requireSprite(std::string_view name, int index = 0);
    /// A font name of fonts.json → the first of its candidate files that exists.
    std::shared_ptr<Font> font(std::string_view name);
    std::shared_ptr<Font> requireFont(std::string_view name);
    /// "Audio/menuc" → Audio/menuc.wav.
    std::shared_ptr<AudioClip> audioClip(std::string_view name);
    std::shared_ptr<AudioClip> requireAudioClip(std::string_view name);

    /// A texture from RGB24 pixels, rows bottom-up (a saved game's preview). Null,
    /// with a logged error, when `rgb` does not hold exactly width × height × 3 bytes.
    std::shared_ptr<Texture> textureFromRgb24(int width, int height,
                                              std::span<const std::uint8_t> rgb,
                                              std::string name = {});

    /// Forgets every cached resource (files changed on disk).
    void clearCache();

private:
    template <typename T> struct Loaded {
        T value{};
        std::string error;
    };

    Loaded<std::shared_ptr<const nlohmann::json>> loadJson(std::string_view name);
    Loaded<std::shared_ptr<const Prefab>> loadPrefab(std::string_view name);
    Loaded<std::vector<std::uint8_t>> loadBytes(std::string_view name);
    Loaded<std::shared_ptr<Texture>> loadTexture(std::string_view name);
    Loaded<std::shared_ptr<SpriteSheet>> loadSpriteSheet(std::string_view name);
    Loaded<std::shared_ptr<Sprite>> loadSprite(std::string_view name, int index);
    Loaded<std::shared_ptr<Font>> loadFont(std::string_view name);
    Loaded<std::shared_ptr<AudioClip>> loadAudioClip(std::string_view name);

    /// "KIND 'NAME' not found (looked for FILE under ROOTS)".
    std::string missing(std::string_view kind, std::string_view name, std::string_view file) const;
    template <typename T> T orLog(Loaded<T> loaded);
    template <typename T> static T orThrow(Loaded<T> loaded);

    App& app_;
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsonCache_;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabCache_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textureCache_;
    std::map<std::string, std::shared_ptr<SpriteSheet>, std::less<>> sheetCache_;
};

} // namespace engine
