/*
 * Checks what the physics factories hand out: default materials, ready-made kinematic actors,
 * refusals with a warning, and meshes cooked into triangle and convex forms. Cooked forms feed the
 * shape factories, and the resulting shapes, actors and controllers are read back through getters.
 * A test that judges the log opens a LogCapture before the call under test, since a line logged
 * earlier would be missed. Material sharing is judged by pointer, because separate materials can
 * hold equal coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMaterial.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "support/LogCapture.h"
#include "PhysicsFixtures.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

namespace {

// Takes a reference, so callers must know the material exists before dereferencing it. EXPECT
// rather than ASSERT lets one run report all three coefficients.
void ExpectCoefficients(const PsMaterial& m, float staticFriction, float dynamicFriction, float restitution)
{
    EXPECT_FLOAT_EQ(m.GetStaticFriction(), staticFriction);
    EXPECT_FLOAT_EQ(m.GetDynamicFriction(), dynamicFriction);
    EXPECT_FLOAT_EQ(m.GetRestitution(), restitution);
}

} // namespace

TEST(PhysicsAPI, InitAndShutdownLogTheirLines)
{
    // Has to exist before Init runs. The exact counts of 1 below also catch a line logged twice.
    TestSupport::LogCapture log;
    PhysicsAPI::Init();
    EXPECT_TRUE(PhysicsAPI::IsInitialized());
    PhysicsAPI::Shutdown();
    EXPECT_EQ(log.Count("PhysicsAPI::Init..."), 1);
    EXPECT_EQ(log.Count("PhysicsAPI::Shutdown..."), 1);
}

TEST(PhysicsAPI, EachFactoryHasOneDefaultMaterialOfItsOwn)
{
    auto cube = BoxMesh(glm::vec3(0.5f));
    auto sphereA = PhysicsAPI::CreateSphereShape(0.5f);
    // An explicit null material must lead to the same default object as leaving the argument out,
    // which the comparison with sphereA checks.
    auto sphereB = PhysicsAPI::CreateSphereShape(1.0f, nullptr);
    auto convex = PhysicsAPI::CreateConvexMeshShape(cube->GetConvexMesh(), glm::vec3(1.0f));
    auto triangles = PhysicsAPI::CreateTriangleMeshShape(cube->GetTriangleMesh(), glm::vec3(1.0f));
    ASSERT_TRUE(sphereA && sphereB && convex && triangles);

    EXPECT_EQ(sphereA->GetMaterial(), sphereB->GetMaterial());
    EXPECT_NE(sphereA->GetMaterial(), convex->GetMaterial());
    EXPECT_NE(convex->GetMaterial(), triangles->GetMaterial());
    for (const auto* shape : {sphereA.get(), convex.get(), triangles.get()})
        ExpectCoefficients(*shape->GetMaterial(), 0.5f, 0.5f, 0.6f);

    auto ball = PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(0.0f), glm::vec3(0.0f), 0.3f);
    auto monster = PhysicsAPI::CreateKinematicMeshActor(cube, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    ASSERT_TRUE(ball && monster);
    // The ready-made actors default to a restitution of 0.5 where the plain shape factories use
    // 0.6, so they cannot share the shape factories' materials.
    ExpectCoefficients(*ball->GetShapes().at(0)->GetMaterial(), 0.5f, 0.5f, 0.5f);
    ExpectCoefficients(*monster->GetShapes().at(0)->GetMaterial(), 0.5f, 0.5f, 0.5f);
    EXPECT_NE(ball->GetShapes()[0]->GetMaterial(), monster->GetShapes()[0]->GetMaterial());
    EXPECT_NE(ball->GetShapes()[0]->GetMaterial(), sphereA->GetMaterial());

    PsScene scene;
    auto controller = scene.CreateController(1.4f, 0.3f, glm::vec3(0.0f));
    ASSERT_TRUE(controller);
    ExpectCoefficients(*controller->GetMaterial(), 0.5f, 0.5f, 0.6f);
    // The controller's coefficients equal the sphere's, so only this pointer check tells the two
    // materials apart.
    EXPECT_NE(controller->GetMaterial(), sphereA->GetMaterial());

    auto own = PhysicsAPI::CreateMaterial(0.3f, 0.5f, 0.5f);
    EXPECT_EQ(PhysicsAPI::CreateSphereShape(0.5f, own)->GetMaterial(), own);
}

TEST(PhysicsAPI, ReadyMadeActorsAreKinematicAndShapedAsTheGameNeeds)
{
    auto ball = PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(1, 2, 3), glm::vec3(0.0f), 0.3f);
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->IsKinematic());
    ASSERT_EQ(ball->GetShapes().size(), 1u);
    const PsShape& shape = *ball->GetShapes()[0];
    // The simulation flag has to be off before a shape can be a trigger: the refusal table below
    // shows SetTriggerShape(true) failing on a fresh sphere shape.
    EXPECT_TRUE(shape.IsTriggerShape());
    EXPECT_FALSE(shape.IsSimulationShape());
    EXPECT_FLOAT_EQ(shape.GetSphereRadius(), 0.3f);
    EXPECT_FLOAT_EQ(shape.GetContactOffset(), 0.1f);
    EXPECT_EQ(ball->GetGlobalPose().Position, glm::vec3(1, 2, 3));
    // The factory leaves the actor outside any scene; adding it is a separate step.
    EXPECT_EQ(ball->GetScene(), nullptr);

    auto monster = PhysicsAPI::CreateKinematicMeshActor(BoxMesh(glm::vec3(0.5f)), glm::vec3(0.0f), glm::vec3(0.0f),
                                                        glm::vec3(2.0f));
    ASSERT_TRUE(monster);
    EXPECT_TRUE(monster->IsKinematic());
    EXPECT_EQ(monster->GetShapes().at(0)->GetGeometryType(), PsGeometryType::TriangleMesh);
    EXPECT_EQ(monster->GetShapes()[0]->GetScale(), glm::vec3(2.0f));
}

// Every refused input gives null (or does nothing) with a warning and never
// touches freed or missing objects; run under AddressSanitizer.
TEST(PhysicsAPI, InvalidInputIsRefusedWithAWarning)
{
    // Five points, all with y = 0: enough for the minimum of 4 a hull needs, so only the missing
    // volume can cause the refusal.
    const auto flat = std::make_shared<PsMesh>(
        std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.5f}},
        std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    const auto cube = BoxMesh(glm::vec3(0.5f));
    PsScene scene;

    // Each case is a callable so that its input is built and refused while the loop's LogCapture
    // is alive. A result of true means the input was refused.
    struct Row {
        const char* name;
        std::function<bool()> refused;
    };
    // Lambdas that capture by reference use flat, cube and scene, which outlive the table. In the
    // mesh rows, index 3 is one past the last of 3 vertices, and two indices make 2 / 3 = 0 whole
    // triangles.
    const Row rows[] = {
        {"empty mesh: triangles", [] { return !PsMesh({}, {}).GetTriangleMesh(); }},
        {"empty mesh: hull", [] { return !PsMesh({}, {}).GetConvexMesh(); }},
        {"index out of range", [] { return !PsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}).GetTriangleMesh(); }},
        {"vertices only, no triangles", [] { return !PsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}).GetTriangleMesh(); }},
        {"planar hull", [&] { return !flat->GetConvexMesh(); }},
        {"three points hull", [] { return !PsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}).GetConvexMesh(); }},
        {"hull of a point that is not a number",
         [] { return !PsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, std::nanf("")}}, {}).GetConvexMesh(); }},
        {"zero scale convex",
         [&] { return !PhysicsAPI::CreateConvexMeshShape(cube->GetConvexMesh(), glm::vec3(1, 0, 1)); }},
        {"zero scale triangles",
         [&] { return !PhysicsAPI::CreateTriangleMeshShape(cube->GetTriangleMesh(), glm::vec3(0.0f)); }},
        // A mirrored hull turns inside out and a mirrored triangle mesh faces
        // the wrong way: a mirrored box twists when it lands.
        {"negative scale convex",
         [&] { return !PhysicsAPI::CreateConvexMeshShape(cube->GetConvexMesh(), glm::vec3(-1, 1, 1)); }},
        {"negative scale triangles",
         [&] { return !PhysicsAPI::CreateTriangleMeshShape(cube->GetTriangleMesh(), glm::vec3(1, 1, -2)); }},
        {"mesh actor mirrored",
         [&] { return !PhysicsAPI::CreateKinematicMeshActor(cube, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(-1.0f)); }},
        {"scale not a number",
         [&] { return !PhysicsAPI::CreateTriangleMeshShape(cube->GetTriangleMesh(), glm::vec3(std::nanf(""))); }},
        {"null convex mesh", [] { return !PhysicsAPI::CreateConvexMeshShape(nullptr, glm::vec3(1.0f)); }},
        {"null triangle mesh", [] { return !PhysicsAPI::CreateTriangleMeshShape(nullptr, glm::vec3(1.0f)); }},
        {"sphere radius 0", [] { return !PhysicsAPI::CreateSphereShape(0.0f); }},
        {"trigger sphere radius -1",
         [] { return !PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(0.0f), glm::vec3(0.0f), -1.0f); }},
        {"mesh actor without mesh",
         [] { return !PhysicsAPI::CreateKinematicMeshActor(nullptr, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f)); }},
        {"mesh actor of a broken mesh",
         [] {
             // The mesh pointer is valid but cooking it yields nothing, so the factory has to
             // refuse on the cooked result and not only on a null mesh.
             return !PhysicsAPI::CreateKinematicMeshActor(std::make_shared<PsMesh>(std::vector<glm::vec3>{},
                                                                                   std::vector<uint32_t>{}),
                                                          glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
         }},
        {"capsule radius 0", [&] { return !scene.CreateController(1.4f, 0.0f, glm::vec3(0.0f)); }},
        {"capsule height 0", [&] { return !scene.CreateController(0.0f, 0.3f, glm::vec3(0.0f)); }},
        {"capsule height -1", [&] { return !scene.CreateController(-1.0f, 0.3f, glm::vec3(0.0f)); }},
        {"actor at a position that is not a number",
         [] { return !PhysicsAPI::CreateRigidDynamic(glm::vec3(std::nanf("")), glm::vec3(0.0f)); }},
        {"null actor and shapes to the flag setters",
         [&] {
             // The row passes when all five calls return normally and at least one warning was
             // logged between them.
             PhysicsAPI::SetKinematic(nullptr, true);
             PhysicsAPI::SetSimulationShape(nullptr, false);
             PhysicsAPI::SetTriggerShape(nullptr, true);
             scene.AddActor(nullptr, Entity{});
             scene.RemoveActor(nullptr);
             return true;
         }},
        {"trigger flag on a simulation shape", [] { return !PhysicsAPI::CreateSphereShape(1.0f)->SetTriggerShape(true); }},
        {"material restitution 2",
         [] {
             // A refused value must leave the old one in place; clamping 2 to 1 would fail the
             // row. 0.5 is exact in a float, so == is reliable here.
             auto m = PhysicsAPI::CreateMaterial(0.5f, 0.5f, 0.5f);
             m->SetRestitution(2.0f);
             return m->GetRestitution() == 0.5f;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh capture for each row keeps one row's warning from satisfying the next.
        TestSupport::LogCapture log;
        EXPECT_TRUE(row.refused());
        EXPECT_FALSE(log.Warnings().empty());
    }
}

TEST(PsMesh, CountsCopiesAndCooksEachFormOnce)
{
    std::vector<glm::vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3, 1};
    PsMesh mesh(vertices, indices);
    // Emptying the sources shows that the mesh holds its own copies, as the counts below are still
    // those of the full lists.
    vertices.clear();
    indices.clear();
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    EXPECT_EQ(mesh.GetTriangleCount(), 2u); // the seventh index is no triangle
    // The leftover index stays in the stored list; only the triangle count, 7 / 3 = 2, drops it.
    EXPECT_EQ(mesh.GetIndices().size(), 7u);

    auto triangles = mesh.GetTriangleMesh();
    ASSERT_TRUE(triangles);
    EXPECT_EQ(triangles->GetTriangleCount(), 2u);
    // Getting the same pointer again shows that the cooked form is kept and not rebuilt. The hull
    // below is checked the same way.
    EXPECT_EQ(mesh.GetTriangleMesh(), triangles);

    auto hull = mesh.GetConvexMesh();
    ASSERT_TRUE(hull);
    EXPECT_EQ(hull->GetVertexCount(), 4u);
    EXPECT_EQ(mesh.GetConvexMesh(), hull);
}

TEST(PsMesh, FailedCookingIsLoggedOnce)
{
    TestSupport::LogCapture log;
    // Index 5 is out of range for 3 vertices. The second request must return null again without a
    // second warning, so the mesh has to remember a failure as well as a success.
    PsMesh mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 5});
    EXPECT_FALSE(mesh.GetTriangleMesh());
    EXPECT_FALSE(mesh.GetTriangleMesh());
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST(PsMesh, HullsKeepAtMost255Vertices)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            // Spreads 40 x 40 = 1600 points over a unit sphere. The half step keeps the rings off
            // the poles (the first theta is about 0.039), and phi stops at 39/40 of a turn, so no
            // two points coincide.
            const float theta = 3.14159265f * (i + 0.5f) / 40.0f, phi = 6.2831853f * j / 40.0f;
            points.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        }
    }
    auto hull = PsMesh(points, {}).GetConvexMesh();
    ASSERT_TRUE(hull);
    EXPECT_LE(hull->GetVertexCount(), 255u);
    // The lower bound keeps a hull that meets the limit by dropping far too many corners from
    // passing.
    EXPECT_GE(hull->GetVertexCount(), 100u);
}
