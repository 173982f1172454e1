#pragma once

// Shared by the physics layer's own sources only; nothing outside
// Engine/physics includes it. It names the simulation library's classes
// without including them, so that only the .cpp files see their definitions.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/core/FiniteValues.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsShape.h"
#include "Engine/physics/PsTransform.h"
#include "Engine/physics/PsWorld.h"

class btBroadphaseInterface;
class btBvhTriangleMeshShape;
class btCapsuleShape;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDefaultMotionState;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;
class btTriangleIndexVertexArray;
class btVector3;

namespace Engine::Physics {

class PsMaterial;
class PsScene;

namespace Internal {

// Collision groups. Every body gets exactly one group and the mask of the
// groups it meets; both sides must agree for a pair to be tested. Triggers
// meet everything but triggers (the library's default filter would drop
// kinematic-static and kinematic-kinematic pairs, which a trigger needs).
// Controllers collide with the world through their own sweeps; their bodies
// only meet simulated bodies (to carry and push them) and triggers.
enum Group : int {
    GroupStatic = 1 << 0,
    GroupDynamic = 1 << 1,
    GroupKinematic = 1 << 2,
    GroupController = 1 << 3,
    GroupTrigger = 1 << 4,
    GroupInert = 1 << 5, // no simulation or trigger shape: meets nothing
};

// What a collision object's user pointer points at.
struct BodyOwner {
    PsRigidActor* Actor = nullptr;
    PsCapsuleController* Controller = nullptr;
    // Order of coming into a world, for stable event order; 0 while outside.
    uint64_t Serial = 0;
};

const BodyOwner* OwnerOf(const btCollisionObject* object);
int GroupOf(const btCollisionObject* object);
// Whether scene queries and controller sweeps see an actor's body: never a
// trigger or a controller's body, otherwise only through a shape with the
// scene-query flag.
bool IsQueryableActor(const btCollisionObject* object);

btVector3 ToBt(const glm::vec3& v);
btVector3 ToBt(const glm::dvec3& v);
btQuaternion ToBt(const glm::quat& q);
btTransform ToBt(const PsTransform& pose);
glm::vec3 ToGlm(const btVector3& v);
glm::quat ToGlm(const btQuaternion& q);
PsTransform ToPose(const btTransform& transform);

using Engine::Math::IsFinite;
// The rotation normalised, or the fallback when it is not a usable rotation
// (not a number, or of no length, as a look-at of a zero direction gives).
glm::quat UsableRotation(const glm::quat& rotation, const glm::quat& fallback);

// Installs the contact callback that combines two materials by averaging.
void InstallMaterialCombiner();

} // namespace Internal

struct PsTriangleMesh::Impl {
    std::vector<glm::vec3> Vertices;
    std::vector<uint32_t> Indices; // whole triangles only
    std::unique_ptr<btTriangleIndexVertexArray> Array; // in parts small enough for the tree to number
    std::unique_ptr<btBvhTriangleMeshShape> Tree; // unscaled; shapes scale it

    Impl();
    ~Impl();
};

struct PsShape::Impl {
    PsGeometryType Type = PsGeometryType::Sphere;
    float Radius = 0.0f;
    glm::vec3 Scale{1.0f};
    std::shared_ptr<PsConvexMesh> Convex;
    std::shared_ptr<PsTriangleMesh> Triangles;
    std::shared_ptr<PsMaterial> Material;
    bool Simulation = true;
    bool Trigger = false;
    bool Query = true;
    float ContactOffset = 0.02f;
    PsRigidActor* Actor = nullptr;
    // Its user pointer is the material, for the contact callback.
    std::unique_ptr<btCollisionShape> Shape;

    Impl();
    ~Impl();
};

struct PsRigidActor::Impl {
    PsRigidActor* Self = nullptr;
    bool Static = false;
    bool Kinematic = false;
    std::vector<std::shared_ptr<PsShape>> Shapes;
    std::unique_ptr<btDefaultMotionState> Motion;
    std::unique_ptr<btCompoundShape> Compound; // stands in for none or several shapes
    std::unique_ptr<btRigidBody> Body;
    Internal::BodyOwner Owner;
    PsWorld* World = nullptr;
    bool MixedShapesWarned = false;
    bool TargetWarned = false;

    Impl(PsRigidActor* self, bool isStatic, const PsTransform& pose);
    ~Impl();

    bool HasTrigger() const;
    bool HasSimulation() const;
    int Group() const;
    int Mask() const;
    // Puts the shapes, flags and filter on the body after a change; a body in
    // a world is taken out and put back so the change takes effect.
    void Rebuild();
};

struct PsCapsuleController::Impl {
    PsCapsuleController* Self = nullptr;
    PsWorld* World = nullptr;
    float Height = 0.0f;
    float Radius = 0.0f;
    glm::dvec3 Position{0.0};
    Settings Config;
    std::shared_ptr<PsMaterial> Material;
    std::unique_ptr<btCapsuleShape> Shape;
    std::unique_ptr<btDefaultMotionState> Motion;
    std::unique_ptr<btRigidBody> Body;
    Internal::BodyOwner Owner;

    Impl();
    ~Impl();
    // Leaves the world for good (the world is going, or the controller).
    void Detach();
    // Puts the body where Position says, at once, for queries and sweeps.
    void SyncBody();
};

struct PsWorld::Impl {
    PsScene* Scene = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btBroadphaseInterface> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;

    std::vector<std::shared_ptr<PsRigidActor>> Actors;
    std::vector<PsCapsuleController*> Controllers;
    uint64_t NextSerial = 1;
    // Touching (trigger, other) pairs of the last step, by serial.
    std::vector<std::pair<uint64_t, uint64_t>> Touches;
    // Bodies with contact points at the end of the last step, each pair both
    // ways round, sorted by the first: what a body taken out wakes, found
    // without going through every contact of the world. A body leaving the
    // world clears its entries (the second side becomes null).
    std::vector<std::pair<const btCollisionObject*, btCollisionObject*>> Contacts;
    // Off while the scene ends: nothing is left to wake.
    bool WakeOnRemove = true;

    Impl();
    ~Impl();

    // Takes every actor and controller out; called while the world is whole.
    void Teardown();
    void AddBody(btRigidBody* body, Internal::BodyOwner& owner, int group, int mask);
    void RemoveBody(btRigidBody* body, Internal::BodyOwner& owner);
    void AddController(PsCapsuleController* controller);
    void RemoveController(PsCapsuleController* controller);
    void WakeTouching(const btCollisionObject* body);
    // Drops the body's entries from Contacts, on both sides.
    void ForgetContacts(const btCollisionObject* body);
    void IndexContacts();
    const Internal::BodyOwner* FindBySerial(uint64_t serial) const;
};

} // namespace Engine::Physics
