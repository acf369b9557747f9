#include "mesh_data.h"

#include <array>
#include <utility>

namespace render {

namespace {

/// Grid coordinates along one cube edge: dense in the two rounded bands, one
/// segment across the flat middle.
std::vector<float> edgeCoordinates(float bevel, int steps) {
    std::vector<float> c;
    for (int k = 0; k <= steps; ++k) {
        c.push_back(-0.5f + bevel * static_cast<float>(k) / static_cast<float>(steps));
    }
    for (int k = steps; k >= 0; --k) {
        c.push_back(0.5f - bevel * static_cast<float>(k) / static_cast<float>(steps));
    }
    return c;
}

struct FaceFrame {
    glm::vec3 normal;
    glm::vec3 u; // texture right
    glm::vec3 v; // texture up
};

// u × v points along the normal's opposite in a left-handed view, which keeps
// the winding the same on every face; culling stays off anyway.
constexpr std::array<FaceFrame, 6> kFaces{{
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // front (towards the viewer)
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, // bottom
}};

} // namespace

MeshData bevelledCube(float bevel, int steps) {
    MeshData mesh;
    const std::vector<float> coords = edgeCoordinates(bevel, steps);
    const auto n = static_cast<std::uint32_t>(coords.size());
    const float inner = 0.5f - bevel;
    for (const FaceFrame& face : kFaces) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::uint32_t j = 0; j < n; ++j) {
            for (std::uint32_t i = 0; i < n; ++i) {
                const glm::vec3 onCube =
                    face.normal * 0.5f + face.u * coords[i] + face.v * coords[j];
                // Push the cube's surface out onto the rounded box: the nearest point
                // of the inner box plus the bevel radius along the way to it.
                const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
                const glm::vec3 out = glm::normalize(onCube - core);
                mesh.vertices.push_back(
                    {core + out * bevel, out, {coords[i] + 0.5f, coords[j] + 0.5f}});
            }
        }
        for (std::uint32_t j = 0; j + 1 < n; ++j) {
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                const std::uint32_t a = base + j * n + i;
                mesh.indices.insert(mesh.indices.end(), {a, a + n, a + 1, a + 1, a + n, a + n + 1});
            }
        }
    }
    return mesh;
}

MeshData chamferedCube(float bevel) {
    // The hull of each face's inset square: 6 squares, 12 edge strips and 8
    // corner triangles. Every point keeps its own face's normal, so the strips
    // and corners shade as if rounded.
    MeshData mesh;
    const float i = 0.5f - bevel;
    auto add = [&mesh](const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    };
    auto quadOf = [&mesh](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    };
    for (const FaceFrame& f : kFaces) {
        const glm::vec3 c = f.normal * 0.5f;
        const float lo = 0.5f - i;
        const float hi = 0.5f + i;
        quadOf(add(c - f.u * i - f.v * i, f.normal, {lo, lo}),
               add(c + f.u * i - f.v * i, f.normal, {hi, lo}),
               add(c + f.u * i + f.v * i, f.normal, {hi, hi}),
               add(c - f.u * i + f.v * i, f.normal, {lo, hi}));
    }
    for (size_t a = 0; a < kFaces.size(); ++a) {
        for (size_t b = a + 1; b < kFaces.size(); ++b) {
            const glm::vec3 na = kFaces[a].normal;
            const glm::vec3 nb = kFaces[b].normal;
            if (glm::dot(na, nb) != 0.0f) {
                continue; // opposite faces share no edge
            }
            const glm::vec3 e = glm::cross(na, nb) * i;
            const glm::vec3 pa = na * 0.5f + nb * i;
            const glm::vec3 pb = nb * 0.5f + na * i;
            const glm::vec2 uv(0.5f);
            quadOf(add(pa + e, na, uv), add(pa - e, na, uv), add(pb - e, nb, uv),
                   add(pb + e, nb, uv));
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 s((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                          (corner & 4) != 0 ? 1.0f : -1.0f);
        const glm::vec2 uv(0.5f);
        const std::uint32_t x = add({s.x * 0.5f, s.y * i, s.z * i}, {s.x, 0, 0}, uv);
        const std::uint32_t y = add({s.x * i, s.y * 0.5f, s.z * i}, {0, s.y, 0}, uv);
        const std::uint32_t z = add({s.x * i, s.y * i, s.z * 0.5f}, {0, 0, s.z}, uv);
        mesh.indices.insert(mesh.indices.end(), {x, y, z});
    }
    // Wind every triangle as the other meshes do (the edge of p0→p1→p2 crossed
    // with p0→p2 points out), so that back faces can be culled.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& p0 = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3& p1 = mesh.vertices[mesh.indices[t + 1]].position;
        const glm::vec3& p2 = mesh.vertices[mesh.indices[t + 2]].position;
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), p0 + p1 + p2) < 0.0f) {
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
        }
    }
    return mesh;
}

MeshData plainCube() {
    MeshData mesh;
    for (const FaceFrame& face : kFaces) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float s = (corner & 1) != 0 ? 0.5f : -0.5f;
            const float t = (corner & 2) != 0 ? 0.5f : -0.5f;
            mesh.vertices.push_back(
                {face.normal * 0.5f + face.u * s + face.v * t, face.normal, {s + 0.5f, t + 0.5f}});
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    return mesh;
}

MeshData quad() {
    MeshData mesh;
    for (int corner = 0; corner < 4; ++corner) {
        const float s = (corner & 1) != 0 ? 0.5f : -0.5f;
        const float t = (corner & 2) != 0 ? 0.5f : -0.5f;
        mesh.vertices.push_back({{s, t, 0.0f}, {0, 0, -1}, {s + 0.5f, t + 0.5f}});
    }
    mesh.indices = {0, 2, 1, 1, 2, 3};
    return mesh;
}

MeshData builtInMesh(std::string_view name) {
    if (name == "die_body") {
        return bevelledCube(0.1f, 3);
    }
    if (name == "die_body_far") {
        return chamferedCube(0.1f);
    }
    if (name == "menu_die") {
        return bevelledCube(0.14f, 5);
    }
    if (name == "quad") {
        return quad();
    }
    return plainCube();
}

} // namespace render
