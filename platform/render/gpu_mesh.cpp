/*
 * Uploads a mesh once and draws it many times from a slice of an instance buffer. The constructor
 * records the per-vertex attributes 0 to 2 and the index buffer in the vertex array; draw() adds
 * the per-instance attributes from location 3 on, aimed at the wanted slice. The instance buffer
 * belongs to the caller and must outlive the draws.
 */
#include "gpu_mesh.h"

#include <cstddef>

namespace render {

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into it.
void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

} // namespace

GpuMesh::GpuMesh(const MeshData& data, GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, so it must be bound here and released before any
    // other index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw(GLsizei first, GLsizei count) const {
    glBindVertexArray(vao_);
    // The instance attributes point at this batch's part of the shared buffer;
    // GL 3.3 has no base-instance draw, so the pointers carry the offset.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
    // MeshInstance is ten vec4s: four matrix columns and six vectors, 160 bytes. A new member
    // needs a higher count here and a matching shader input. For first = 2 the base is 320, and
    // color (i = 4) is read at byte 384.
    for (GLuint i = 0; i < 10; ++i) {
        const GLuint location = 3 + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(base + i * sizeof(glm::vec4)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace render
