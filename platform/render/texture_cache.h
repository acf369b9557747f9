// TextureCache: GL textures for the engine's textures. A texture is uploaded
// on first use and again only when its `revision` changes; entries of textures
// nobody holds any more are freed by sweep(). A gpuOnly texture loses its pixels once
// uploaded: one renderer per App, which keeps drawing it from its GL copy.
#pragma once

#include "engine/resource_types.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>

namespace render {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL name of `texture`, uploaded when new or changed; the white texture for null.
    /// `opaque`, when given, tells whether every pixel of level 0 has full alpha.
    GLuint get(const std::shared_ptr<engine::Texture>& texture, bool* opaque = nullptr);
    /// A 1×1 white texture (untextured materials and UI colour quads).
    GLuint white() const { return white_; }
    /// Frees the textures whose engine texture is gone.
    void sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<engine::Texture> source;
        GLuint id = 0;
        std::uint64_t revision = 0;
        bool opaque = true;
    };
    static void upload(GLuint id, const engine::Texture& texture);

    std::unordered_map<const engine::Texture*, Entry> entries_;
    GLuint white_ = 0;
};

} // namespace render
