// UiBatch: the UI's quads of one frame in screen pixels (origin lower left),
// drawn in the order they were added, with alpha blending and no depth. Runs of
// quads with the same texture and clip go out in one draw call.
#pragma once

#include "shader_program.h"

#include <array>
#include <cstdint>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <vector>

namespace render {

class UiBatch {
public:
    enum class Mode : std::uint8_t { Image = 0, Glyph = 1 };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Starts a frame of `width` × `height` pixels; forgets the last frame's quads.
    void begin(int width, int height);
    /// A quad by its corners (lower left, upper left, upper right, lower right)
    /// with texture coordinates uv0 (lower left) to uv1 (upper right).
    void quad(const std::array<glm::vec2, 4>& corners, const glm::vec2& uv0, const glm::vec2& uv1,
              const glm::vec4& color, GLuint texture, Mode mode = Mode::Image);
    /// A quad with its own texture coordinate at each corner (same corner order).
    void quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
              const glm::vec4& color, GLuint texture, Mode mode = Mode::Image);
    /// Later quads are cut to this pixel rectangle (x, y, w, h) until clearClip.
    void setClip(const glm::vec4& rect);
    void clearClip();
    /// Draws every quad into the bound framebuffer.
    void flush();
    size_t quadCount() const { return vertices_.size() / 4; }
    int drawCallsLastFlush() const { return drawCalls_; }

private:
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        float mode;
    };
    struct Run {
        GLuint texture;
        glm::vec4 clip; ///< w < 0: none
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };

    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    size_t capacityQuads_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
    glm::vec4 clip_{0.0f, 0.0f, -1.0f, -1.0f};
    glm::ivec2 screen_{1, 1};
    int drawCalls_ = 0;
};

} // namespace render
