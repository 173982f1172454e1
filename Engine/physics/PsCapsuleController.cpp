#include "Engine/physics/PsCapsuleController.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Engine/core/FiniteValues.h"
#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsInternal.h"

namespace Engine::Physics {

using namespace Internal;

namespace {

// Distance kept from a surface after a sweep stops, so that the next sweep
// starts clear of it.
constexpr float Skin = 0.001f;
constexpr int SlideIterations = 4;
constexpr int RecoveryIterations = 4;

// What blocks a controller: everything a query sees, and other controllers;
// never triggers or its own body.
bool Blocks(const btCollisionObject* object, const btCollisionObject* self)
{
    if (object == self)
        return false;
    if (GroupOf(object) == GroupController)
        return true;
    return IsQueryableActor(object);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* Self = nullptr;
    btVector3 Start, Delta, Direction;
    btScalar HalfHeight;

    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, btScalar halfHeight)
        : ClosestConvexResultCallback(from, to), Self(self), Start(from), Delta(to - from),
          Direction((to - from).normalized()), HalfHeight(halfHeight)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), Self);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Meshes are two-sided and a sweep that starts touching reports
        // either side: turn the normal towards the capsule's axis where it hit.
        const btVector3 centre = Start + Delta * result.m_hitFraction;
        const btVector3& point = result.m_hitPointLocal; // world space for every shape kind
        const btVector3 axis(centre.x(), btClamped(point.y(), centre.y() - HalfHeight, centre.y() + HalfHeight),
                             centre.z());
        if (normal.dot(axis - point) < 0.0f)
            normal = -normal;
        // Surfaces the capsule moves along or away from do not stop it.
        if (normal.dot(Direction) > -1e-4f)
            return m_closestHitFraction;
        result.m_hitNormalLocal = normal;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
};

struct SurfaceRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* Self = nullptr;

    SurfaceRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), Self(self)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), Self);
    }
};

struct DeepestPenetration : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* Self = nullptr;
    glm::vec3 AxisLow{0.0f}, AxisHigh{0.0f};
    float Depth = 0.0f;
    glm::vec3 Push{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Simulated bodies are pushed away by the controller's body instead.
        return Blocks(object, Self) && GroupOf(object) != GroupDynamic;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        const float depth = -point.getDistance();
        if (depth <= Depth)
            return 0.0f;
        // Out of the surface, away from the capsule's axis, whichever side the
        // pair reports its normal on.
        const glm::vec3 contact = ToGlm(point.getPositionWorldOnB());
        const float y = glm::clamp(contact.y, AxisLow.y, AxisHigh.y);
        const glm::vec3 towardsAxis = glm::vec3(AxisLow.x, y, AxisLow.z) - contact;
        glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        if (glm::dot(normal, towardsAxis) < 0.0f)
            normal = -normal;
        Depth = depth;
        Push = normal;
        return 0.0f;
    }
};

} // namespace

PsCapsuleController::Impl::Impl() = default;
PsCapsuleController::Impl::~Impl() = default;

void PsCapsuleController::Impl::Detach()
{
    if (!World)
        return;
    World->GetImpl().RemoveController(Self);
    World = nullptr;
}

void PsCapsuleController::Impl::SyncBody()
{
    const btTransform transform(btQuaternion::getIdentity(), ToBt(Position));
    Body->setWorldTransform(transform);
    // The step reads this and derives the body's velocity from the move.
    Motion->setWorldTransform(transform);
    if (World)
        World->GetImpl().World->updateSingleAabb(Body.get());
}

namespace {

struct Sweep {
    bool Hit = false;
    float Fraction = 1.0f;
    glm::vec3 Normal{0.0f};
    glm::vec3 Point{0.0f};
    const btCollisionObject* Object = nullptr;
};

Sweep SweepCapsule(const PsCapsuleController::Impl& c, const glm::dvec3& from, const glm::vec3& delta)
{
    Sweep sweep;
    if (!c.World || glm::length(delta) <= 0.0f)
        return sweep;
    // The capsule swept is the controller's grown by its contact offset: it
    // stops that far short of what it meets.
    btCapsuleShape probe(c.Radius + c.Config.ContactOffset, c.Height);
    const btVector3 start = ToBt(from);
    const btVector3 end = start + ToBt(delta);
    SweepCallback callback(start, end, c.Body.get(), c.Height * 0.5f);
    c.World->GetImpl().World->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), start),
                                              btTransform(btQuaternion::getIdentity(), end), callback);
    if (callback.hasHit()) {
        sweep.Hit = true;
        sweep.Fraction = callback.m_closestHitFraction;
        sweep.Normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
        sweep.Point = ToGlm(callback.m_hitPointWorld);
        sweep.Object = callback.m_hitCollisionObject;
    }
    return sweep;
}

// Moves position by delta until the first hit; returns the hit and how far it went.
Sweep MoveStraight(const PsCapsuleController::Impl& c, glm::dvec3& position, const glm::vec3& delta, float& moved)
{
    const float length = glm::length(delta);
    moved = 0.0f;
    if (length <= 0.0f)
        return {};
    const Sweep sweep = SweepCapsule(c, position, delta);
    moved = sweep.Hit ? std::max(0.0f, sweep.Fraction * length - Skin) : length;
    position += glm::dvec3(delta / length * moved);
    return sweep;
}

// The surface a rounded capsule touches on an edge: the contact normal there
// leans, though the face just beyond the edge may be flat. Looks straight down
// just past the contact, away from the capsule's axis; without a face there
// the contact normal stands.
glm::vec3 SurfaceBeyond(const PsCapsuleController::Impl& c, const Sweep& hit, const glm::dvec3& centre)
{
    glm::vec3 away(hit.Point.x - float(centre.x), 0.0f, hit.Point.z - float(centre.z));
    if (glm::length(away) < 1e-5f)
        return hit.Normal;
    const glm::vec3 probe = hit.Point + glm::normalize(away) * 0.01f;
    const btVector3 from = ToBt(probe + glm::vec3(0.0f, 0.02f, 0.0f));
    const btVector3 to = ToBt(probe - glm::vec3(0.0f, 0.05f, 0.0f));
    SurfaceRay ray(from, to, c.Body.get());
    c.World->GetImpl().World->rayTest(from, to, ray);
    if (!ray.hasHit())
        return hit.Normal;
    glm::vec3 normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    return normal.y < 0.0f ? -normal : normal;
}

void PushBody(const btCollisionObject* object, const glm::vec3& normal, const glm::vec3& velocity)
{
    if (GroupOf(object) != GroupDynamic)
        return;
    btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(object));
    if (!body || body->isStaticOrKinematicObject())
        return;
    glm::vec3 direction(-normal.x, 0.0f, -normal.z);
    if (glm::length(direction) < 1e-4f)
        return;
    direction = glm::normalize(direction);
    const float speed = glm::dot(velocity, direction);
    const float current = glm::dot(ToGlm(body->getLinearVelocity()), direction);
    if (speed <= current)
        return;
    body->setLinearVelocity(body->getLinearVelocity() + ToBt(direction * (speed - current)));
    body->activate(true);
}

struct Attempt {
    glm::dvec3 Position{0.0};
    uint32_t Flags = 0;
    bool Grounded = false;
    glm::vec3 GroundNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 GroundPoint{0.0f};
};

Attempt Walk(const PsCapsuleController::Impl& c, const glm::vec3& displacement, float minDistance, float elapsed,
             float lift)
{
    Attempt a;
    a.Position = c.Position;
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);

    // Up: the auto-step lift and any upward part of the move.
    float moved = 0.0f;
    if (lift + rise > 0.0f) {
        if (MoveStraight(c, a.Position, glm::vec3(0.0f, lift + rise, 0.0f), moved).Hit)
            a.Flags |= PsCollisionUp;
    }
    const float lifted = std::min(lift, moved);

    // Sideways: collide and slide.
    glm::vec3 remaining(displacement.x, 0.0f, displacement.z);
    const glm::vec3 intended = remaining;
    for (int i = 0; i < SlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < std::max(minDistance, 1e-6f))
            break;
        const Sweep hit = MoveStraight(c, a.Position, remaining, moved);
        if (!hit.Hit)
            break;
        a.Flags |= PsCollisionSides;
        if (elapsed > 0.0f)
            PushBody(hit.Object, hit.Normal, intended / elapsed);
        glm::vec3 normal = hit.Normal;
        if (normal.y < c.Config.SlopeLimit) {
            // Too steep to walk (or overhead): treat it as an upright wall,
            // so the slide never climbs it.
            normal.y = 0.0f;
            if (glm::length(normal) < 1e-4f)
                break;
            normal = glm::normalize(normal);
        }
        glm::vec3 rest = remaining * (1.0f - moved / length);
        rest -= normal * glm::dot(rest, normal);
        if (glm::dot(rest, intended) <= 0.0f)
            break;
        remaining = rest;
    }

    // Down: undo the lift, then any downward part of the move.
    if (lifted + fall > 0.0f) {
        const Sweep hit = MoveStraight(c, a.Position, glm::vec3(0.0f, -(lifted + fall), 0.0f), moved);
        if (hit.Hit) {
            a.Flags |= PsCollisionDown;
            a.Grounded = true;
            a.GroundNormal = hit.Normal.y < c.Config.SlopeLimit ? SurfaceBeyond(c, hit, a.Position) : hit.Normal;
            a.GroundPoint = hit.Point;
        }
    }
    return a;
}

} // namespace

PsCapsuleController::PsCapsuleController(PsWorld& world, float height, float radius, const glm::dvec3& position,
                                         std::shared_ptr<PsMaterial> material, const Settings& settings)
    : m_Impl(std::make_unique<Impl>())
{
    Impl& c = *m_Impl;
    c.Self = this;
    c.Height = height;
    c.Radius = radius;
    c.Position = position;
    c.Config = settings;
    c.Material = std::move(material);
    c.Shape = std::make_unique<btCapsuleShape>(radius, height);
    c.Shape->setUserPointer(c.Material.get());
    const btTransform transform(btQuaternion::getIdentity(), ToBt(position));
    c.Motion = std::make_unique<btDefaultMotionState>(transform);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, c.Motion.get(), c.Shape.get(), btVector3(0, 0, 0));
    c.Body = std::make_unique<btRigidBody>(info);
    c.Body->setCollisionFlags(c.Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    c.Body->forceActivationState(DISABLE_DEACTIVATION);
    c.Owner.Controller = this;
    c.Body->setUserPointer(&c.Owner);
    c.World = &world;
    world.GetImpl().AddController(this);
}

PsCapsuleController::~PsCapsuleController() { m_Impl->Detach(); }

uint32_t PsCapsuleController::Move(const glm::vec3& displacement, float minDistance, float elapsedTime)
{
    Impl& c = *m_Impl;
    if (!IsFinite(displacement)) {
        ENGINE_WARN("PsCapsuleController: a displacement that is not a number is ignored");
        return 0;
    }
    if (glm::length(displacement) < minDistance)
        return 0;
    if (!c.World) {
        c.Position += glm::dvec3(displacement);
        return 0;
    }

    // Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < RecoveryIterations; ++i) {
        btCapsuleShape shape(c.Radius, c.Height);
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c.Position)));
        DeepestPenetration callback;
        callback.Self = c.Body.get();
        callback.AxisLow = glm::vec3(c.Position) - glm::vec3(0.0f, c.Height * 0.5f, 0.0f);
        callback.AxisHigh = glm::vec3(c.Position) + glm::vec3(0.0f, c.Height * 0.5f, 0.0f);
        c.World->GetImpl().World->contactTest(&probe, callback);
        if (callback.Depth <= 0.0f)
            break;
        c.Position += glm::dvec3(callback.Push * (callback.Depth + Skin));
    }

    const bool sideways = displacement.x != 0.0f || displacement.z != 0.0f;
    const float lift = sideways ? c.Config.StepOffset : 0.0f;
    Attempt attempt = Walk(c, displacement, minDistance, elapsedTime, lift);
    // A step that ends on ground too steep to walk, or on ground higher than
    // the step offset (a rounded capsule can perch on the edge of a higher
    // ledge), is no step: walk again without it, so that neither steep slopes
    // nor high ledges are climbed in small steps.
    const float foot = float(c.Position.y) - c.Height * 0.5f - (c.Radius + c.Config.ContactOffset);
    if (lift > 0.0f && attempt.Grounded && attempt.Position.y > c.Position.y + 1e-4 &&
        (attempt.GroundNormal.y < c.Config.SlopeLimit || attempt.GroundPoint.y > foot + lift + 0.01f))
        attempt = Walk(c, displacement, minDistance, elapsedTime, 0.0f);

    // Displacements far beyond any world overflow the sweeps; a controller
    // at a position that is not a number could never be moved again.
    if (!IsFinite(glm::vec3(attempt.Position))) {
        ENGINE_WARN("PsCapsuleController: a move of ({0}, {1}, {2}) cannot be resolved and is ignored",
                    displacement.x, displacement.y, displacement.z);
        c.SyncBody();
        return 0;
    }
    c.Position = attempt.Position;
    c.SyncBody();
    return attempt.Flags;
}

void PsCapsuleController::Resize(float height)
{
    Impl& c = *m_Impl;
    if (!std::isfinite(height) || height <= 0.0f) {
        ENGINE_WARN("PsCapsuleController: height {0} refused (must be above 0)", height);
        return;
    }
    const double foot = c.Position.y - c.Height * 0.5 - c.Radius;
    c.Height = height;
    c.Position.y = foot + height * 0.5 + c.Radius;

    btDiscreteDynamicsWorld* world = c.World ? c.World->GetImpl().World.get() : nullptr;
    if (world) {
        c.World->GetImpl().ForgetContacts(c.Body.get());
        world->removeRigidBody(c.Body.get());
    }
    auto shape = std::make_unique<btCapsuleShape>(c.Radius, height);
    shape->setUserPointer(c.Material.get());
    c.Body->setCollisionShape(shape.get());
    c.Shape = std::move(shape);
    if (world)
        world->addRigidBody(c.Body.get(), GroupController, GroupDynamic | GroupTrigger);
    c.SyncBody();
}

glm::dvec3 PsCapsuleController::GetPosition() const { return m_Impl->Position; }

void PsCapsuleController::SetPosition(const glm::dvec3& position)
{
    if (!Math::IsFinite(position)) {
        ENGINE_WARN("PsCapsuleController: a position that is not a number is refused");
        return;
    }
    m_Impl->Position = position;
    m_Impl->SyncBody();
    // A teleport: the step must not see a move, or it would give the body
    // the speed of the jump and fling whatever it lands against.
    m_Impl->Body->setInterpolationWorldTransform(m_Impl->Body->getWorldTransform());
}

glm::dvec3 PsCapsuleController::GetFootPosition() const
{
    const Impl& c = *m_Impl;
    return c.Position - glm::dvec3(0.0, c.Height * 0.5 + c.Radius, 0.0);
}

float PsCapsuleController::GetHeight() const { return m_Impl->Height; }
float PsCapsuleController::GetRadius() const { return m_Impl->Radius; }
const PsCapsuleController::Settings& PsCapsuleController::GetSettings() const { return m_Impl->Config; }
const std::shared_ptr<PsMaterial>& PsCapsuleController::GetMaterial() const { return m_Impl->Material; }
PsScene* PsCapsuleController::GetScene() const { return m_Impl->World ? m_Impl->World->GetScene() : nullptr; }

} // namespace Engine::Physics
