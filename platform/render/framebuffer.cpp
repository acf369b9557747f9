/*
 * Keeps one off-screen GL target that is rebuilt only when the requested size, sample count or
 * depth choice changes. ensure() drops the old objects and creates new ones, and bind() and
 * blitTo() then work from the names and sizes it stored. All of it needs the GL context current,
 * release() from the destructor included.
 */
#include "framebuffer.h"

#include <stdexcept>

namespace render {

void Framebuffer::ensure(int width, int height, int samples, bool depth) {
    if (fbo_ != 0 && width == width_ && height == height_ && samples == samples_ &&
        depth == depth_) {
        return;
    }
    release();
    // A zero-sized attachment would leave the framebuffer incomplete, so a request for 0 by 0 gets
    // 1 by 1.
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    samples_ = samples;
    depth_ = depth;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples > 0) {
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer_);
    } else {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // GL's default minifying filter expects mipmaps; with level 0 alone the texture would
        // count as incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
    }
    if (depth) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // With 0 samples this allocates ordinary single-sampled storage, so depth matches the
        // colour attachment in both branches, as completeness demands.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                         height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Zeroes fbo_ before throwing, so valid() is false and a repeated ensure() tries again
        // instead of returning early.
        release();
        throw std::runtime_error("off-screen framebuffer is incomplete");
    }
}

void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport belongs to the context, not the framebuffer, so it is set on every bind.
    glViewport(0, 0, width_, height_);
}

void Framebuffer::blitTo(const Framebuffer& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo_);
    // A multisampled source must be resolved at its own size first.
    const bool sameSize = width_ == target.width_ && height_ == target.height_;
    // Copies colour only, and leaves this framebuffer bound for reading and the target for
    // drawing.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, target.width_, target.height_,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

void Framebuffer::release() {
    if (depthBuffer_ != 0) {
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    if (colorBuffer_ != 0) {
        glDeleteRenderbuffers(1, &colorBuffer_);
    }
    if (colorTexture_ != 0) {
        glDeleteTextures(1, &colorTexture_);
    }
    if (fbo_ != 0) {
        glDeleteFramebuffers(1, &fbo_);
    }
    // Zeroed names make a second release() harmless, as when the destructor follows an explicit
    // call.
    fbo_ = colorTexture_ = colorBuffer_ = depthBuffer_ = 0;
}

} // namespace render
