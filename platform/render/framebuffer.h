// Framebuffer: an off-screen colour (RGBA8) and depth target, optionally
// multisampled; a multisampled one is resolved into a plain one to be read.
#pragma once

#include <epoxy/gl.h>

namespace render {

class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer() { release(); }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    /// (Re)creates the target when the size or sample count changed. `samples` 0
    /// gives a colour texture that can be sampled; more gives renderbuffers.
    void ensure(int width, int height, int samples, bool depth);
    void bind() const;
    GLuint id() const { return fbo_; }
    /// The colour texture (plain targets only).
    GLuint colorTexture() const { return colorTexture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool valid() const { return fbo_ != 0; }
    /// Copies (and resolves) the colour into `target`, scaling with linear filtering.
    void blitTo(const Framebuffer& target) const;
    /// Frees the target's GPU memory; the next ensure() creates it again.
    void release();

private:
    GLuint fbo_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool depth_ = false;
};

} // namespace render
