/*
 * Feeds degenerate vertex sets to mesh cooking and checks that each yields no collider and exactly
 * one warning, worded for that shape. The table runs from a single point through a line and a
 * plane to a mesh without a triangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMesh.h"
#include "support/LogCapture.h"

using Engine::Physics::PsMesh;

// A mesh that gives no collider says in words what is wrong with it: a single
// point is not "1 vertices in one plane".
TEST(CookingMessages, SayWhatTheVerticesSpan)
{
    struct Row {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        bool convex; // cooked as a hull, else as triangles
        std::string warning;
    };
    const std::vector<glm::vec3> onePoint(8, glm::vec3(1, 2, 3));
    const Row rows[] = {
        {"a single vertex", {{1, 2, 3}}, {}, true, "cannot cook a convex mesh: its 1 vertex is a single point"},
        {"a box squashed to a point", onePoint, {}, true, "cannot cook a convex mesh: its 8 vertices all lie at one point"},
        {"points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {}, true,
         "cannot cook a convex mesh: its 4 vertices all lie on one line"},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, true,
         "cannot cook a convex mesh: it has only 3 vertices, and a volume needs at least 4"},
        {"a flat square", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {}, true,
         "cannot cook a convex mesh: its 4 vertices all lie in one plane"},
        {"one vertex and no triangle", {{0, 0, 0}}, {0}, false,
         "cannot cook a triangle mesh from 1 vertex and 0 triangles"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new capture for each row, made before the mesh, so the one warning counted below
        // belongs to this row alone.
        TestSupport::LogCapture log;
        PsMesh mesh(row.vertices, row.indices);
        if (row.convex)
            EXPECT_FALSE(mesh.GetConvexMesh());
        else
            EXPECT_FALSE(mesh.GetTriangleMesh());
        // Stops the test here if there is no warning, because the next line reads the first
        // element.
        ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
        EXPECT_NE(log.Warnings()[0].find(row.warning), std::string::npos) << log.Warnings()[0];
    }
}
