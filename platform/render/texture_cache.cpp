/*
 * Maps engine textures to GL textures, keyed by the engine texture's address and checked against a
 * weak pointer and a revision. get() answers from the entry while both still match and sends the
 * pixels through upload() otherwise; with nothing usable to show it hands out the one white texel
 * made in the constructor. sweep() gives back the GL names of entries whose weak pointer has
 * expired, so they stay allocated until it runs. Uploading, sweeping and destruction issue GL
 * calls and need the context current.
 */
#include "texture_cache.h"

#include "rgba_levels.h"

#include <span>
#include <vector>

namespace render {

TextureCache::TextureCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint32_t pixel = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // GL's default minifying filter expects a mipmap chain; with a single level the texture would
    // be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) {
        glDeleteTextures(1, &entry.id);
    }
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const std::shared_ptr<engine::Texture>& texture, bool* opaque) {
    const auto white = [this, opaque] {
        if (opaque != nullptr) {
            *opaque = true;
        }
        return white_;
    };
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        return white();
    }
    // The cast makes the whole product size_t: 32768 × 16384 × 4 is 2147483648, one past a 32-bit
    // int.
    if (texture->rgba.size() < static_cast<size_t>(texture->width) * texture->height * 4) {
        // A gpuOnly texture has no pixels left once uploaded; its entry still draws it.
        const auto it = entries_.find(texture.get());
        // The expiry test keeps a new texture at a reused address from being drawn with the freed
        // one's image.
        if (it == entries_.end() || it->second.source.expired() ||
            it->second.revision != texture->revision || !texture->gpuOnly) {
            return white();
        }
        if (opaque != nullptr) {
            *opaque = it->second.opaque;
        }
        return it->second.id;
    }
    auto [it, added] = entries_.try_emplace(texture.get());
    Entry& entry = it->second;
    if (!added && entry.source.expired()) {
        // A new texture at the address of a freed one.
        added = true;
    }
    if (added) {
        if (entry.id == 0) {
            glGenTextures(1, &entry.id);
        }
        entry.source = texture;
    }
    // `added` is needed beside the revision: a fresh entry starts at revision 0, which a new
    // texture may have too.
    if (added || entry.revision != texture->revision) {
        upload(entry.id, *texture);
        entry.revision = texture->revision;
        entry.opaque = true;
        // Alpha is the fourth byte of a pixel, so the scan reads bytes 3, 7, 11 and on, up to the
        // first that is not 255.
        for (size_t i = 3; i < texture->rgba.size(); i += 4) {
            if (texture->rgba[i] != 255) {
                entry.opaque = false;
                break;
            }
        }
        // Emptied only after upload() and the alpha scan have read them. The next get() then takes
        // the branch for missing pixels above.
        if (texture->gpuOnly) {
            texture->rgba = {};
            texture->levels = {};
        }
    }
    if (opaque != nullptr) {
        *opaque = entry.opaque;
    }
    return entry.id;
}

void TextureCache::upload(GLuint id, const engine::Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Engine rows run bottom-up, as GL's do: no flip.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.rgba.data());
    int w = texture.width;
    int h = texture.height;
    bool ownChain = !texture.levels.empty();
    // levels[0] is GL level 1, as level 0 is the full image. Sizes halve rounding down and stop at
    // 1: 5×3 is followed by 2×1, then 1×1.
    for (size_t level = 0; ownChain && level < texture.levels.size(); ++level) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        if (texture.levels[level].size() < static_cast<size_t>(w) * h * 4) {
            ownChain = false; // a short level: let GL compute them all instead
            break;
        }
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_RGBA8, w, h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.levels[level].data());
    }
    GLint last = static_cast<GLint>(texture.levels.size());
    // Starts again from level 0 and replaces whatever levels the loop above had already sent.
    if (!ownChain) {
        // Made here and dropped once uploaded: the engine's texture keeps level 0 only.
        last = 0;
        w = texture.width;
        h = texture.height;
        std::vector<std::uint8_t> level;
        std::span<const std::uint8_t> above(texture.rgba.data(), static_cast<size_t>(w) * h * 4);
        while (w > 1 || h > 1) {
            // reduceRgba takes the size of the level above, so w and h are halved after it. From
            // the second round on, `above` views `level`, whose storage the assignment may change,
            // hence the new view at the end of the loop.
            level = reduceRgba(above, w, h);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            glTexImage2D(GL_TEXTURE_2D, ++last, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.data());
            above = level;
        }
    }
    // A supplied chain may stop before 1×1; naming its last level keeps the texture complete for
    // the mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace render
