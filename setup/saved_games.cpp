#include "setup/saved_games.h"

#include "engine/resource_types.h"
#include "engine/rgb24_levels.h"

#include <algorithm>

namespace lexidice {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::vector<std::filesystem::path> listSavedGames(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) &&
            endsWith(it->path().filename().string(), kSaveSuffix)) {
            out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string savedGameTitle(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (endsWith(name, kSaveSuffix)) {
        name.resize(name.size() - std::string(kSaveSuffix).size());
    }
    return name;
}

PreviewSize previewSizeFor(int screenWidth, int screenHeight) {
    return {static_cast<int>(0.25 * screenWidth), static_cast<int>(0.3 * screenHeight)};
}

std::shared_ptr<engine::Texture> previewTexture(std::span<const std::uint8_t> bytes,
                                                PreviewSize size, const std::string& name) {
    if (size.width <= 0 || size.height <= 0 ||
        bytes.size() != engine::rgb24ChainSize(size.width, size.height)) {
        return nullptr;
    }
    auto texture = engine::textureFromRgb24Levels(bytes, size.width, size.height);
    if (texture) {
        texture->name = name;
    }
    return texture;
}

} // namespace lexidice
