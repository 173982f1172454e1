/*
 * Builds the meshes and actors that the physics tests share, and steps their scenes. The mesh
 * builders feed the actor helpers, which cook a mesh, make a shape of it and attach that; the
 * caller then adds the actor to a scene and calls RunSteps. Actors are new on each call, while the
 * unit cube and the floor quad are kept and reused.
 */
#include "PhysicsFixtures.h"

#include <vector>

#include "Engine/physics/PsShape.h"

namespace PhysicsTest {

std::shared_ptr<PsMesh> BoxMesh(const glm::vec3& h)
{
    std::vector<glm::vec3> v;
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives (+x, -y, +z). The index list
    // depends on this order to wind the faces outward.
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const std::vector<uint32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return std::make_shared<PsMesh>(v, indices);
}

std::shared_ptr<PsMesh> QuadMesh(float s)
{
    // Both triangles wind so that their normals point to +y.
    return std::make_shared<PsMesh>(std::vector<glm::vec3>{{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}},
                                    std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
}

std::shared_ptr<PsRigidStatic> StaticMeshActor(const std::shared_ptr<PsMesh>& mesh, const glm::vec3& position,
                                               const glm::vec3& rotation, const glm::vec3& scale)
{
    auto actor = Engine::PhysicsAPI::CreateRigidStatic(position, rotation);
    actor->AttachShape(Engine::PhysicsAPI::CreateTriangleMeshShape(mesh->GetTriangleMesh(), scale));
    return actor;
}

std::shared_ptr<PsRigidDynamic> DynamicBox(const glm::vec3& halfExtents, const glm::vec3& position)
{
    // Its side is 1, so twice the half extents is the scale: 0.15 gives a side of 0.3.
    static const auto unitCube = BoxMesh(glm::vec3(0.5f));
    auto actor = Engine::PhysicsAPI::CreateRigidDynamic(position, glm::vec3(0.0f));
    actor->AttachShape(Engine::PhysicsAPI::CreateConvexMeshShape(unitCube->GetConvexMesh(), halfExtents * 2.0f));
    return actor;
}

std::shared_ptr<PsRigidDynamic> DynamicSphere(float radius, const glm::vec3& position)
{
    auto actor = Engine::PhysicsAPI::CreateRigidDynamic(position, glm::vec3(0.0f));
    actor->AttachShape(Engine::PhysicsAPI::CreateSphereShape(radius));
    return actor;
}

std::shared_ptr<PsRigidStatic> Floor()
{
    static const auto quad = QuadMesh(20.0f);
    return StaticMeshActor(quad, glm::vec3(0.0f));
}

void RunSteps(PsScene& scene, int steps)
{
    for (int i = 0; i < steps; ++i)
        scene.Simulate(Step);
}

} // namespace PhysicsTest
