/*
 * Checks the geometry of the built-in meshes: the die's size and rounding, the winding of closed
 * meshes, and the quad's normals and texture coordinates. The outward tests rely on each mesh
 * surrounding the origin, so that a point's own position tells which way is out.
 */
#include "render/mesh_data.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshData, DieBodyIsAClosedBoxWithRoundedEdges) {
    const render::MeshData die = render::builtInMesh("die_body");
    ASSERT_FALSE(die.vertices.empty());
    ASSERT_EQ(die.indices.size() % 3, 0u);
    float farthest = 0.0f;
    for (const render::Vertex& v : die.vertices) {
        // Inside the unit box, unit normals pointing outwards.
        for (int a = 0; a < 3; ++a) {
            ASSERT_LE(std::abs(v.position[a]), 0.5f + 1e-5f);
        }
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
        farthest = std::max(farthest, glm::length(v.position));
    }
    // A sharp cube's corner is √0.75 ≈ 0.866 from the centre; rounding pulls it in.
    EXPECT_LT(farthest, 0.84f);
    // The lower bound catches too much rounding: a ball of radius 0.5 would pass the checks above,
    // but reaches only 0.5.
    EXPECT_GT(farthest, 0.75f);
    for (std::uint32_t i : die.indices) {
        ASSERT_LT(i, die.vertices.size());
    }
}

TEST(MeshData, EveryClosedMeshWindsItsTrianglesOutwardSoBackFacesCanBeCulled) {
    for (const char* name : {"die_body", "die_body_far", "menu_die", "cube"}) {
        const render::MeshData mesh = render::builtInMesh(name);
        int inward = 0;
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const glm::vec3& p0 = mesh.vertices[mesh.indices[t]].position;
            const glm::vec3& p1 = mesh.vertices[mesh.indices[t + 1]].position;
            const glm::vec3& p2 = mesh.vertices[mesh.indices[t + 2]].position;
            const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            // Triangles of almost no area have no usable direction and are skipped. The sum of the
            // corners is three times the triangle's centre, which is enough because only the sign
            // of the product counts.
            if (glm::length(n) > 1e-9f && glm::dot(n, p0 + p1 + p2) <= 0.0f) {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0) << name;
    }
}

TEST(MeshData, QuadFacesTheViewerWithItsTextureUpright) {
    const render::MeshData q = render::quad();
    ASSERT_EQ(q.vertices.size(), 4u);
    for (const render::Vertex& v : q.vertices) {
        // Towards negative z, the side from which the test field's camera looks.
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
        // uv follows position: (0,0) at the lower left.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
}

} // namespace
