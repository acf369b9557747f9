// GpuMesh: one built-in mesh in GL buffers, with its vertex array set up to
// take per-instance values (MeshInstance) from a shared instance buffer.
#pragma once

#include "mesh_data.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace render {

/// What each drawn object passes to the mesh shader; two point lights per object.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 light0;      ///< world position, range
    glm::vec4 light0Color; ///< colour × intensity, and in w how strongly it blooms
    glm::vec4 light1;
    glm::vec4 light1Color;
    glm::vec4 tints{0.0f}; ///< x, y: how far light 0 and light 1 tint what they light
};

class GpuMesh {
public:
    GpuMesh(const MeshData& data, GLuint instanceBuffer);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` instances starting at instance `first` of the instance buffer.
    void draw(GLsizei first, GLsizei count) const;
    GLsizei indexCount() const { return indexCount_; }

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLuint instanceBuffer_ = 0;
    GLsizei indexCount_ = 0;
};

} // namespace render
