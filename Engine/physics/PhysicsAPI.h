#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace Engine {

namespace Physics {
class PsCapsuleController;
class PsConvexMesh;
class PsMaterial;
class PsMesh;
class PsRigidDynamic;
class PsRigidStatic;
class PsScene;
class PsShape;
class PsTriangleMesh;
} // namespace Physics

// The engine's doorway to physics: start-up and shut-down with the
// application, and the factories of every physics object.
//
// Ownership: every factory hands out a smart pointer and keeps nothing.
// Materials, shapes, cooked meshes, actors and controllers are
// std::shared_ptr (an actor shares its shapes, a shape its material and cooked
// mesh, a scene the actors in it); a scene is a std::unique_ptr. Releasing an
// object means dropping its pointer. Every factory returns null, with a
// warning, for input it cannot use (null meshes, sizes or scales of 0 or less,
// values that are not numbers).
class PhysicsAPI {
public:
    static void Init();
    static void Shutdown();
    static bool IsInitialized();

    static std::unique_ptr<Physics::PsScene> CreateScene();

    static std::shared_ptr<Physics::PsMaterial> CreateMaterial(float staticFriction, float dynamicFriction,
                                                               float restitution);

    // Actors without shapes, in no scene; rotation is Euler angles in radians.
    static std::shared_ptr<Physics::PsRigidDynamic> CreateRigidDynamic(const glm::vec3& position,
                                                                       const glm::vec3& rotation);
    static std::shared_ptr<Physics::PsRigidStatic> CreateRigidStatic(const glm::vec3& position,
                                                                     const glm::vec3& rotation);

    // Simulation and scene-query shapes. A null material means the factory's
    // own default material (0.5, 0.5, 0.6), one per factory, shared by every
    // shape it makes that way.
    static std::shared_ptr<Physics::PsShape> CreateSphereShape(float radius,
                                                               std::shared_ptr<Physics::PsMaterial> material = nullptr);
    static std::shared_ptr<Physics::PsShape> CreateConvexMeshShape(const std::shared_ptr<Physics::PsConvexMesh>& mesh,
                                                                   const glm::vec3& scale,
                                                                   std::shared_ptr<Physics::PsMaterial> material = nullptr);
    static std::shared_ptr<Physics::PsShape> CreateTriangleMeshShape(const std::shared_ptr<Physics::PsTriangleMesh>& mesh,
                                                                     const glm::vec3& scale,
                                                                     std::shared_ptr<Physics::PsMaterial> material = nullptr);

    // Cooking copies the mesh's data. Null for empty input, an index out of
    // range, or (convex) fewer than four points that are not in one plane.
    static std::shared_ptr<Physics::PsConvexMesh> CreateConvexMesh(const Physics::PsMesh& mesh);
    static std::shared_ptr<Physics::PsTriangleMesh> CreateTriangleMesh(const Physics::PsMesh& mesh);

    // A capsule controller in the scene's world; height is the cylinder part
    // (note the order: height, then radius). Uses its own default material
    // (0.5, 0.5, 0.6).
    static std::shared_ptr<Physics::PsCapsuleController> CreateCapsuleController(Physics::PsScene& scene, float height,
                                                                                 float radius,
                                                                                 const glm::vec3& position);

    // Flag setters; a null object is ignored with a warning.
    static void SetKinematic(Physics::PsRigidDynamic* body, bool kinematic);
    static void SetSimulationShape(Physics::PsShape* shape, bool on);
    static void SetTriggerShape(Physics::PsShape* shape, bool on);

    // A kinematic actor with one trigger sphere (its own material 0.5, 0.5,
    // 0.5), in no scene: the hero's shot balls.
    static std::shared_ptr<Physics::PsRigidDynamic> CreateKinematicTriggerSphere(const glm::vec3& position,
                                                                                 const glm::vec3& rotation, float radius);
    // A kinematic actor with one scaled triangle-mesh shape of the collision
    // mesh (its own material 0.5, 0.5, 0.5), in no scene. Null when the mesh
    // is null or cannot be cooked.
    static std::shared_ptr<Physics::PsRigidDynamic> CreateKinematicMeshActor(const std::shared_ptr<Physics::PsMesh>& mesh,
                                                                             const glm::vec3& position,
                                                                             const glm::vec3& rotation,
                                                                             const glm::vec3& scale);
};

} // namespace Engine
