/*
 * Gathers quads in memory and draws them in the order they came. begin() empties the batch, quad()
 * appends four vertices and either extends the last run or opens a new one, and flush() uploads
 * the vertices once and issues one indexed draw per run. A run stores the clip in force when it
 * was opened, so setClip() and clearClip() affect later quads only. flush() leaves the quads in
 * place; without a begin() the next frame would add to them.
 */
#include "ui_batch.h"

#include "shaders.h"

#include <cmath>
#include <cstddef>

namespace render {

namespace {

// GL takes a byte offset into the bound buffer through a pointer parameter.
void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

} // namespace

UiBatch::UiBatch() : program_(shaders::kUiVertex, shaders::kUiFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so this
    // binding has to come before the attribute calls.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, mode)));
    // The index buffer binding belongs to the vertex array, so it is made while vao_ is bound;
    // flush() then gets it back by binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindVertexArray(0);
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiBatch::begin(int width, int height) {
    screen_ = {width, height};
    vertices_.clear();
    runs_.clear();
    // A negative width stands for no clip; flush() tests just that component.
    clip_ = {0.0f, 0.0f, -1.0f, -1.0f};
}

void UiBatch::setClip(const glm::vec4& rect) {
    clip_ = rect;
}

void UiBatch::clearClip() {
    clip_ = {0.0f, 0.0f, -1.0f, -1.0f};
}

void UiBatch::quad(const std::array<glm::vec2, 4>& c, const glm::vec2& uv0, const glm::vec2& uv1,
                   const glm::vec4& color, GLuint texture, Mode mode) {
    quad(c, {uv0, glm::vec2(uv0.x, uv1.y), uv1, glm::vec2(uv1.x, uv0.y)}, color, texture, mode);
}

void UiBatch::quad(const std::array<glm::vec2, 4>& c, const std::array<glm::vec2, 4>& uvs,
                   const glm::vec4& color, GLuint texture, Mode mode) {
    if (color.a <= 0.0f) {
        return;
    }
    // An element turned edge-on has no area: nothing to draw.
    const glm::vec2 a = c[2] - c[0];
    const glm::vec2 b = c[3] - c[1];
    // The cross product of the diagonals is twice the area: a unit square gives 2. This also holds
    // when two corners coincide, so triangles passed as quads are kept.
    if (std::abs(a.x * b.y - a.y * b.x) < 1e-3f) {
        return;
    }
    const auto quadIndex = static_cast<std::uint32_t>(vertices_.size() / 4);
    // Only the last run may grow, because joining an earlier one would change the drawing order.
    // Textures A, B, A make three runs.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_) {
        runs_.push_back({texture, clip_, quadIndex, 0});
    }
    ++runs_.back().quadCount;
    const float m = static_cast<float>(mode);
    for (size_t k = 0; k < 4; ++k) {
        vertices_.push_back({c[k], uvs[k], color, m});
    }
}

void UiBatch::flush() {
    drawCalls_ = 0;
    if (vertices_.empty()) {
        return;
    }
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    if (quads > capacityQuads_) {
        // At least doubles, so a slowly growing UI does not rebuild the buffer each frame: from 10
        // quads, an eleventh makes room for 20.
        capacityQuads_ = std::max(quads, capacityQuads_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(capacityQuads_ * 6);
        // Indices depend on the quad's number alone, so they are rebuilt only on growth. Quad 1
        // gets 4, 5, 6 and 4, 6, 7.
        for (std::uint32_t q = 0; q < capacityQuads_; ++q) {
            const std::uint32_t v = q * 4;
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage lets the driver keep the old contents for draws still in flight instead of
    // waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityQuads_ * 4 * sizeof(UiVertex)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data());
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(screen_.x),
                static_cast<float>(screen_.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is added with factor one so that coverage builds up: 0.5 over 0.5 leaves 0.75, where
    // the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        // Set either way for each run, since the scissor state of the run before would otherwise
        // carry over.
        if (run.clip.z >= 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(run.clip.x), static_cast<GLint>(run.clip.y),
                      static_cast<GLsizei>(run.clip.z), static_cast<GLsizei>(run.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       offset(static_cast<size_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    // Depth test and face culling stay disabled after this; later 3D drawing has to enable them
    // itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace render
