/*
 * Checks how static and dynamic convex colliders build, replace and drop their physics actors as
 * entities are updated, duplicated and destroyed in a scene. The fixture fills the mesh library
 * before a test body runs; adding a collider to an entity with a mesh then yields an actor, which
 * the tests compare with the entity's transform, its material component and the physics scene's
 * own lookup. Several tests hold shared pointers to actors, so an actor can still be examined
 * after its entity has let go of it.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/library/MeshLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/GlSceneFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::Component::Physics;
using Engine::Component::Core::ParentComponent;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer::MeshComponent;

namespace {

// Meshes need a GL context; the library holds the cube as "Cube" and as its
// default, and "Triangle", which cannot become a convex hull.
class SceneColliderTest : public TestSupport::GlSceneTest {
protected:
    void SetUp() override
    {
        GlSceneTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it is checked
        // here before meshes are made without a context.
        if (HasFatalFailure())
            return;
        MeshLibrary::s_DefaultMesh = std::make_shared<Mesh>("DefaultCube", "assets/objects/cube.obj", false);
        MeshLibrary::Add(std::make_shared<Mesh>("Cube", "assets/objects/cube.obj", false));
        // Three vertices and one face, all in the plane z = 0: enough for a triangle mesh, but
        // without the volume a hull needs.
        const auto triangle = m_Dir.Write("triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        MeshLibrary::Add(std::make_shared<Mesh>("Triangle", triangle.string(), false));
    }

    Entity MakeEntity(const char* name, const char* mesh)
    {
        Entity e = m_Scene->CreateEntity(name);
        // A null name leaves the component out, while an empty name still adds a MeshComponent.
        if (mesh)
            e.AddComponent<MeshComponent>(mesh);
        return e;
    }

    TestSupport::TempDir m_Dir;
};

} // namespace

TEST_F(SceneColliderTest, StaticColliderGetsTheDefaultMaterialFirstAndSitsAtTheWorldTransform)
{
    Entity parent = MakeEntity("Hall", nullptr);
    parent.GetComponent<TransformComponent>().Translation = {0, 0, 5};
    // A quarter turn about y carries the wall's local (1, 0, 0) to (0, 0, -1), and the hall's
    // offset then puts it at (0, 0, 4). The wall's own scale does not move it; it must show up on
    // the shape.
    parent.GetComponent<TransformComponent>().Rotation = {0, 1.5707964f, 0};
    Entity wall = MakeEntity("Wall", "Cube");
    wall.AddComponent<ParentComponent>(parent.GetEntityId());
    wall.GetComponent<TransformComponent>().Translation = {1, 0, 0};
    wall.GetComponent<TransformComponent>().Scale = {2, 1, 1};

    const auto actor = wall.AddComponent<StaticColliderComponent>().Actor;
    ASSERT_TRUE(actor);
    ASSERT_TRUE(wall.HasComponent<PhysicsMaterialComponent>());
    const auto& material = wall.GetComponent<PhysicsMaterialComponent>();
    ASSERT_TRUE(material.Material);
    EXPECT_EQ(material.StaticFriction, 0.3f);
    EXPECT_TRUE(actor->IsStatic());
    ASSERT_EQ(actor->GetShapes().size(), 1u);
    const auto& shape = actor->GetShapes()[0];
    EXPECT_EQ(shape->GetGeometryType(), Physics::PsGeometryType::TriangleMesh);
    EXPECT_EQ(shape->GetMaterial(), material.Material);
    EXPECT_EQ(shape->GetScale(), glm::vec3(2, 1, 1));
    const glm::vec3 position = actor->GetGlobalPose().Position;
    EXPECT_NEAR(position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(position.z, 4.0f, 1e-5f);
    EXPECT_EQ(m_Scene->GetPhysicsScene().GetEntity(actor.get()), wall);

    // A weak pointer is no owner, so a use count of 1 after the destroy shows that neither the
    // scene nor the component still holds the actor.
    const std::weak_ptr<Physics::PsRigidActor> watch = actor;
    wall.Destroy();
    EXPECT_EQ(actor->GetScene(), nullptr);
    EXPECT_EQ(watch.use_count(), 1); // only this test's pointer
}

TEST_F(SceneColliderTest, ColliderWithoutMeshWaitsForItsUpdate)
{
    Entity rock = MakeEntity("Rock", nullptr);
    EXPECT_FALSE(rock.AddComponent<DynamicConvexComponent>().Actor);
    EXPECT_FALSE(rock.HasComponent<PhysicsMaterialComponent>());

    rock.AddComponent<MeshComponent>("Cube");
    EXPECT_FALSE(rock.GetComponent<DynamicConvexComponent>().Actor);

    rock.UpdateComponent<DynamicConvexComponent>();
    // Holding the first actor keeps it alive through the next update, so the second cannot be
    // given the same address and the comparison of the two means something.
    const auto first = rock.GetComponent<DynamicConvexComponent>().Actor;
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsStatic());
    EXPECT_EQ(first->GetShapes()[0]->GetGeometryType(), Physics::PsGeometryType::ConvexMesh);
    EXPECT_TRUE(m_Scene->GetPhysicsScene().HasActor(first.get()));

    // A further update replaces the actor; the old one leaves the scene.
    rock.UpdateComponent<DynamicConvexComponent>();
    const auto second = rock.GetComponent<DynamicConvexComponent>().Actor;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->GetScene(), nullptr);
    EXPECT_TRUE(m_Scene->GetPhysicsScene().HasActor(second.get()));
}

// A collider the physics cannot make is told by its entity's tag and identifier.
TEST_F(SceneColliderTest, MeshNamesAndMeshesThatCannotBeCooked)
{
    struct Case {
        const char* Mesh;
        bool Static;
        bool Built;
        glm::vec3 Scale = glm::vec3(1.0f);
    };
    // The cube builds at normal scale, so in the last two rows the refusal comes from the scale
    // alone: 0 on y flattens it, -1 on z mirrors it.
    const Case cases[] = {
        {"NoSuchMesh", true, true},   // the default cube
        {"NoSuchMesh", false, true},
        {"", false, true},
        {"Triangle", true, true},     // a triangle mesh may be flat
        {"Triangle", false, false},   // a hull may not
        {"Cube", true, false, {1, 0, 1}},
        {"Cube", false, false, {1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Mesh) + (c.Static ? " static" : " dynamic"));
        Entity e = MakeEntity("Thing", c.Mesh);
        e.GetComponent<TransformComponent>().Scale = c.Scale;
        TestSupport::LogCapture log;
        const bool built = c.Static ? static_cast<bool>(e.AddComponent<StaticColliderComponent>().Actor)
                                    : static_cast<bool>(e.AddComponent<DynamicConvexComponent>().Actor);
        EXPECT_EQ(built, c.Built);
        // For an entity numbered 42 the text is "Entity{Tag:Thing,ID:42}: "; it must occur once
        // for a refused collider and not at all for a built one.
        const std::string entity = "Entity{Tag:Thing,ID:" + std::to_string(e.GetID()) + "}: ";
        EXPECT_EQ(log.Count(entity), c.Built ? 0 : 1) << log.Text();
        e.Destroy();
    }
}

TEST_F(SceneColliderTest, DuplicateBuildsItsOwnActors)
{
    Entity crate = MakeEntity("Crate", "Cube");
    crate.GetComponent<TransformComponent>().Translation = {3, 1, 0};
    // The crate has its material before its collider, while the floor gets one from the collider;
    // the loop below covers both ways.
    crate.AddComponent<PhysicsMaterialComponent>().Restitution = 0.9f;
    crate.UpdateComponent<PhysicsMaterialComponent>();
    crate.AddComponent<DynamicConvexComponent>();
    Entity floor = MakeEntity("Floor", "Cube");
    floor.AddComponent<StaticColliderComponent>();

    for (const Entity& source : {crate, floor}) {
        const Entity copy = source.Duplicate();
        const auto& sourceMaterial = source.GetComponent<PhysicsMaterialComponent>();
        const auto& copyMaterial = copy.GetComponent<PhysicsMaterialComponent>();
        // Equal settings in separate material objects: with a shared one, a change to the copy
        // would reach the source.
        EXPECT_NE(copyMaterial.Material, sourceMaterial.Material);
        EXPECT_EQ(copyMaterial.Restitution, sourceMaterial.Restitution);
        std::shared_ptr<Physics::PsRigidActor> original, copied;
        if (source.HasComponent<DynamicConvexComponent>()) {
            original = source.GetComponent<DynamicConvexComponent>().Actor;
            copied = copy.GetComponent<DynamicConvexComponent>().Actor;
        } else {
            original = source.GetComponent<StaticColliderComponent>().Actor;
            copied = copy.GetComponent<StaticColliderComponent>().Actor;
        }
        ASSERT_TRUE(copied);
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->GetShapes()[0]->GetMaterial(), copyMaterial.Material);
        EXPECT_EQ(copied->GetGlobalPose().Position, original->GetGlobalPose().Position);
        // The lookup must name the copy; an actor registered for the source entity would pass the
        // checks above.
        EXPECT_EQ(m_Scene->GetPhysicsScene().GetEntity(copied.get()), copy);
    }
}

TEST_F(SceneColliderTest, AColliderCopiedOntoAnEntityWithoutMeshLeavesTheSourceActorAlone)
{
    Entity floor = MakeEntity("Floor", "Cube");
    const auto actor = floor.AddComponent<StaticColliderComponent>().Actor;
    ASSERT_TRUE(actor);
    Entity bare = MakeEntity("Bare", nullptr);
    // The copied component may carry the floor's actor pointer. Adding it to an entity without a
    // mesh must leave no actor there, or destroying that entity could take the floor's actor out
    // of the scene.
    const StaticColliderComponent copied = floor.GetComponent<StaticColliderComponent>();
    EXPECT_FALSE(bare.AddComponent<StaticColliderComponent>(copied).Actor);
    bare.Destroy();
    EXPECT_TRUE(m_Scene->GetPhysicsScene().HasActor(actor.get()));
}
