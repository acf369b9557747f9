// MeshData: vertices and triangles of the built-in meshes, built on the CPU.
// Every mesh is centred on its origin and one unit across; faces that the
// camera sees from the front have their normal along -z. Triangles wind so
// that (p1 - p0) × (p2 - p0) points out of the surface: clockwise on the screen
// when seen from the front, which the renderer culls by.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace render {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// A cube whose edges and corners are rounded with radius `bevel` (0 < bevel < 0.5),
/// each rounding split into `steps` segments.
MeshData bevelledCube(float bevel, int steps);
/// A cube whose edges are cut flat at `bevel`, shaded as if rounded: 44 triangles,
/// for dice seen small.
MeshData chamferedCube(float bevel);
/// A cube with sharp edges; each face maps the whole texture.
MeshData plainCube();
/// A unit quad in the xy plane facing -z, uv (0,0) at the lower left.
MeshData quad();
/// The mesh of that built-in name ("die_body", "quad", "cube", "menu_die", and
/// "die_body_far", the die's body for small sizes on the screen); a cube for others.
MeshData builtInMesh(std::string_view name);

} // namespace render
