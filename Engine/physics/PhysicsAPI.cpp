/*
 * Checks the input of each physics factory, then builds the object and hands it to the caller.
 * Shape factories fill a PsShape::Impl with the matching Bullet shape and finish in MakeShape,
 * which settles the material. Actor factories turn Euler angles into a quaternion pose. The two
 * kinematic helpers chain these simpler factories, pass their nulls on, and set the flags before
 * attaching the shape. Init installs the material-averaging callback, so it belongs before the
 * first simulation step.
 */
#include "Engine/physics/PhysicsAPI.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "Engine/core/EulerAngles.h"
#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsInternal.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsMaterial.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsScene.h"

namespace Engine {

using namespace Physics;

namespace {

// Written by Init and Shutdown and reported by IsInitialized; the factories do not consult it.
bool s_Initialized = false;

// Hulls keep a thin collision margin of their own: small objects then rest
// within a few millimetres of their true surface.
constexpr float ConvexMargin = 0.004f;

// Static and dynamic friction are both 0.5; only the restitution differs between the defaults.
std::shared_ptr<PsMaterial> MakeDefault(float restitution)
{
    return std::make_shared<PsMaterial>(0.5f, 0.5f, restitution);
}

// One default material per factory, made on first use and kept for the
// process (function-local statics: thread-safe to initialise).
const std::shared_ptr<PsMaterial>& SphereDefault()
{
    static const auto material = MakeDefault(0.6f);
    return material;
}
const std::shared_ptr<PsMaterial>& ConvexDefault()
{
    static const auto material = MakeDefault(0.6f);
    return material;
}
const std::shared_ptr<PsMaterial>& TriangleDefault()
{
    static const auto material = MakeDefault(0.6f);
    return material;
}
const std::shared_ptr<PsMaterial>& ControllerDefault()
{
    static const auto material = MakeDefault(0.6f);
    return material;
}
const std::shared_ptr<PsMaterial>& TriggerSphereDefault()
{
    static const auto material = MakeDefault(0.5f);
    return material;
}
const std::shared_ptr<PsMaterial>& MeshActorDefault()
{
    static const auto material = MakeDefault(0.5f);
    return material;
}

// Mirroring is refused too: it turns a hull inside out and flips a triangle
// mesh's faces, so a mirrored body would roll and twist on landing.
bool ValidScale(const glm::vec3& scale, const char* what)
{
    // The finite test is needed beside the comparisons, because an infinite scale would pass them.
    // Each axis must exceed 1e-6 on its own: (1, 1, 0.001) is accepted, (1, 1, -1) and (1, 1, 0)
    // are not.
    const bool valid = Internal::IsFinite(scale) && scale.x > 1e-6f && scale.y > 1e-6f && scale.z > 1e-6f;
    if (!valid)
        ENGINE_WARN("PhysicsAPI: {0} with scale ({1}, {2}, {3}) refused", what, scale.x, scale.y, scale.z);
    return valid;
}

// The angles are checked before conversion, since the sine and cosine of an infinite or NaN angle
// would make the whole quaternion NaN.
bool ValidPose(const glm::vec3& position, const glm::vec3& rotation, const char* what)
{
    const bool valid = Internal::IsFinite(position) && Internal::IsFinite(rotation);
    if (!valid)
        ENGINE_WARN("PhysicsAPI: {0} with a position or rotation that is not a number refused", what);
    return valid;
}

// Takes over the filled Impl. A given material is moved in; a null one is replaced by a further
// reference to the factory's default, so shapes from these factories do not go without a material.
std::shared_ptr<PsShape> MakeShape(std::unique_ptr<PsShape::Impl> impl, std::shared_ptr<PsMaterial> material,
                                   const std::shared_ptr<PsMaterial>& fallback)
{
    impl->Material = material ? std::move(material) : fallback;
    return std::make_shared<PsShape>(std::move(impl));
}

} // namespace

void PhysicsAPI::Init()
{
    ENGINE_INFO("PhysicsAPI::Init...");
    // The callback is one global pointer in Bullet, so a single installation serves every scene
    // and a repeated Init just writes the same value again.
    Internal::InstallMaterialCombiner();
    s_Initialized = true;
}

// Lowers the flag and nothing else: objects already handed out live on with their owners, and the
// contact callback stays installed.
void PhysicsAPI::Shutdown()
{
    ENGINE_INFO("PhysicsAPI::Shutdown...");
    s_Initialized = false;
}

bool PhysicsAPI::IsInitialized() { return s_Initialized; }

std::unique_ptr<PsScene> PhysicsAPI::CreateScene() { return std::make_unique<PsScene>(); }

std::shared_ptr<PsMaterial> PhysicsAPI::CreateMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    return std::make_shared<PsMaterial>(staticFriction, dynamicFriction, restitution);
}

std::shared_ptr<PsRigidDynamic> PhysicsAPI::CreateRigidDynamic(const glm::vec3& position, const glm::vec3& rotation)
{
    if (!ValidPose(position, rotation, "dynamic actor"))
        return nullptr;
    return std::make_shared<PsRigidDynamic>(PsTransform{position, Math::EulerToQuat(rotation)});
}

std::shared_ptr<PsRigidStatic> PhysicsAPI::CreateRigidStatic(const glm::vec3& position, const glm::vec3& rotation)
{
    if (!ValidPose(position, rotation, "static actor"))
        return nullptr;
    return std::make_shared<PsRigidStatic>(PsTransform{position, Math::EulerToQuat(rotation)});
}

std::shared_ptr<PsShape> PhysicsAPI::CreateSphereShape(float radius, std::shared_ptr<PsMaterial> material)
{
    // NaN compares false with everything, so the test against 0 alone would let it through.
    if (!std::isfinite(radius) || radius <= 0.0f) {
        ENGINE_WARN("PhysicsAPI: sphere shape with radius {0} refused", radius);
        return nullptr;
    }
    auto impl = std::make_unique<PsShape::Impl>();
    impl->Type = PsGeometryType::Sphere;
    impl->Radius = radius;
    // Bullet treats a sphere's whole radius as its margin, so ConvexMargin has no place here.
    impl->Shape = std::make_unique<btSphereShape>(radius);
    return MakeShape(std::move(impl), std::move(material), SphereDefault());
}

std::shared_ptr<PsShape> PhysicsAPI::CreateConvexMeshShape(const std::shared_ptr<PsConvexMesh>& mesh,
                                                           const glm::vec3& scale, std::shared_ptr<PsMaterial> material)
{
    // A failed CreateConvexMesh returns null, so its result can be passed straight in and is
    // refused here.
    if (!mesh) {
        ENGINE_WARN("PhysicsAPI: convex mesh shape without a cooked mesh refused");
        return nullptr;
    }
    if (!ValidScale(scale, "convex mesh shape"))
        return nullptr;
    const std::vector<glm::vec3>& points = mesh->GetVertices();
    // Bullet copies the points, stepping by the size of a glm::vec3 from one to the next. The cast
    // relies on btScalar being float.
    auto hull = std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(points.data()),
                                                    static_cast<int>(points.size()), static_cast<int>(sizeof(glm::vec3)));
    // Scaling has to come before initializePolyhedralFeatures, which builds its faces from the
    // scaled vertices; scaling afterwards would leave those faces at the old size.
    hull->setLocalScaling(Internal::ToBt(scale));
    hull->setMargin(ConvexMargin);
    hull->initializePolyhedralFeatures(); // face contacts: boxes rest flat instead of rocking on a point

    auto impl = std::make_unique<PsShape::Impl>();
    impl->Type = PsGeometryType::ConvexMesh;
    impl->Scale = scale;
    impl->Convex = mesh;
    impl->Shape = std::move(hull);
    return MakeShape(std::move(impl), std::move(material), ConvexDefault());
}

std::shared_ptr<PsShape> PhysicsAPI::CreateTriangleMeshShape(const std::shared_ptr<PsTriangleMesh>& mesh,
                                                             const glm::vec3& scale, std::shared_ptr<PsMaterial> material)
{
    if (!mesh) {
        ENGINE_WARN("PhysicsAPI: triangle mesh shape without a cooked mesh refused");
        return nullptr;
    }
    if (!ValidScale(scale, "triangle mesh shape"))
        return nullptr;
    auto impl = std::make_unique<PsShape::Impl>();
    impl->Type = PsGeometryType::TriangleMesh;
    impl->Scale = scale;
    impl->Triangles = mesh; // keeps the shared tree alive as long as this shape
    // The wrapper applies the scale and leaves the cooked tree untouched, so one mesh can serve a
    // shape at scale 1 and another at scale 2. It holds only a raw pointer to the tree.
    impl->Shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->GetImpl().Tree.get(), Internal::ToBt(scale));
    return MakeShape(std::move(impl), std::move(material), TriangleDefault());
}

std::shared_ptr<PsCapsuleController> PhysicsAPI::CreateCapsuleController(PsScene& scene, float height, float radius,
                                                                         const glm::vec3& position)
{
    // Both sizes must be above 0. As height is the cylinder alone, height 1.0 with radius 0.3
    // stands 1.6 tall.
    if (!std::isfinite(height) || !std::isfinite(radius) || height <= 0.0f || radius <= 0.0f) {
        ENGINE_WARN("PhysicsAPI: capsule controller with height {0} and radius {1} refused", height, radius);
        return nullptr;
    }
    if (!Internal::IsFinite(position)) {
        ENGINE_WARN("PhysicsAPI: capsule controller at a position that is not a number refused");
        return nullptr;
    }
    return std::make_shared<PsCapsuleController>(scene.GetWorld(), height, radius, glm::dvec3(position),
                                                 ControllerDefault(), PsCapsuleController::Settings{});
}

void PhysicsAPI::SetKinematic(PsRigidDynamic* body, bool kinematic)
{
    if (!body) {
        ENGINE_WARN("PhysicsAPI: SetKinematic on a null actor ignored");
        return;
    }
    body->SetKinematic(kinematic);
}

void PhysicsAPI::SetSimulationShape(PsShape* shape, bool on)
{
    if (!shape) {
        ENGINE_WARN("PhysicsAPI: SetSimulationShape on a null shape ignored");
        return;
    }
    shape->SetSimulationShape(on);
}

void PhysicsAPI::SetTriggerShape(PsShape* shape, bool on)
{
    if (!shape) {
        ENGINE_WARN("PhysicsAPI: SetTriggerShape on a null shape ignored");
        return;
    }
    shape->SetTriggerShape(on);
}

std::shared_ptr<PsRigidDynamic> PhysicsAPI::CreateKinematicTriggerSphere(const glm::vec3& position,
                                                                         const glm::vec3& rotation, float radius)
{
    // The actor is made only once the shape exists. Whichever factory refuses has already logged
    // the reason, so the null is returned without another warning.
    std::shared_ptr<PsShape> shape = CreateSphereShape(radius, TriggerSphereDefault());
    std::shared_ptr<PsRigidDynamic> actor = shape ? CreateRigidDynamic(position, rotation) : nullptr;
    if (!actor)
        return nullptr;
    shape->SetContactOffset(0.1f);
    // New shapes start with simulation on, so it is switched off before the sphere becomes a
    // trigger.
    SetSimulationShape(shape.get(), false);
    SetTriggerShape(shape.get(), true);
    SetKinematic(actor.get(), true);
    actor->AttachShape(shape);
    return actor;
}

std::shared_ptr<PsRigidDynamic> PhysicsAPI::CreateKinematicMeshActor(const std::shared_ptr<PsMesh>& mesh,
                                                                     const glm::vec3& position,
                                                                     const glm::vec3& rotation, const glm::vec3& scale)
{
    if (!mesh) {
        ENGINE_WARN("PhysicsAPI: kinematic mesh actor without a collision mesh refused");
        return nullptr;
    }
    // A mesh that cannot be cooked gives a null triangle mesh, which CreateTriangleMeshShape
    // refuses with a warning.
    std::shared_ptr<PsShape> shape = CreateTriangleMeshShape(mesh->GetTriangleMesh(), scale, MeshActorDefault());
    std::shared_ptr<PsRigidDynamic> actor = shape ? CreateRigidDynamic(position, rotation) : nullptr;
    if (!actor)
        return nullptr;
    // Bullet does not support triangle-mesh shapes on dynamic bodies, so the actor becomes
    // kinematic before it receives the shape.
    SetKinematic(actor.get(), true);
    actor->AttachShape(shape);
    return actor;
}

} // namespace Engine
