/*
 * Wraps one Bullet rigid body per actor and keeps its shape, collision filter and flags in step
 * with the shapes attached to it. Attaching or detaching a shape, changing a shape's role and
 * switching to or from kinematic all end in Rebuild, which takes the body out of its world, refits
 * it and puts it back. A pose lives in three places, the body, its interpolation transform and the
 * motion state, and a teleport writes all three while a kinematic target writes only the last. The
 * velocity setters refuse kinematic actors, and the target setter refuses simulated ones.
 */
#include "Engine/physics/PsRigidActor.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsInternal.h"

namespace Engine::Physics {

using namespace Internal;

namespace {

// Simulated bodies take the unit defaults: mass 1, unit inertia.
const btVector3 UnitInertia(1.0f, 1.0f, 1.0f);

} // namespace

// Builds the body around an empty compound, so it has a valid collision shape before any PsShape
// is attached. Bullet keeps raw pointers to the motion state and the shape, so both are made first
// and owned here. Mass 0 is what makes a Bullet body static.
PsRigidActor::Impl::Impl(PsRigidActor* self, bool isStatic, const PsTransform& pose) : Self(self), Static(isStatic)
{
    Motion = std::make_unique<btDefaultMotionState>(ToBt(pose));
    Compound = std::make_unique<btCompoundShape>();
    const btScalar mass = isStatic ? 0.0f : 1.0f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, Motion.get(), Compound.get(),
                                                  isStatic ? btVector3(0, 0, 0) : UnitInertia);
    Body = std::make_unique<btRigidBody>(info);
    Body->setCollisionFlags(Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // A body counts as resting only while its linear and its angular speed are both below 0.2.
    Body->setSleepingThresholds(0.2f, 0.2f);
    Owner.Actor = self;
    // Leads from the Bullet body back to this actor. It points into the Impl, so the Impl must
    // stay at one address.
    Body->setUserPointer(&Owner);
}

PsRigidActor::Impl::~Impl() = default;

bool PsRigidActor::Impl::HasTrigger() const
{
    return std::any_of(Shapes.begin(), Shapes.end(), [](const auto& s) { return s->IsTriggerShape(); });
}

bool PsRigidActor::Impl::HasSimulation() const
{
    return std::any_of(Shapes.begin(), Shapes.end(), [](const auto& s) { return s->IsSimulationShape(); });
}

// The order of the tests decides: a static actor with a trigger shape lands in GroupTrigger, not
// GroupStatic, and an actor with no shapes, or with neither role on any of them, is GroupInert.
int PsRigidActor::Impl::Group() const
{
    if (HasTrigger())
        return GroupTrigger;
    if (!HasSimulation())
        return GroupInert;
    if (Static)
        return GroupStatic;
    return Kinematic ? GroupKinematic : GroupDynamic;
}

// Bullet pairs two bodies only when each one's mask holds the other's group, so a change here
// needs its counterpart on the other side. Two triggers do not pair, as the trigger mask lacks
// GroupTrigger, and an inert body, with mask 0, pairs with nothing.
int PsRigidActor::Impl::Mask() const
{
    switch (Group()) {
    case GroupTrigger:
        return GroupStatic | GroupDynamic | GroupKinematic | GroupController;
    case GroupStatic:
    case GroupKinematic:
        return GroupDynamic | GroupTrigger;
    case GroupDynamic:
        return GroupStatic | GroupDynamic | GroupKinematic | GroupController | GroupTrigger;
    default:
        return 0;
    }
}

// Refits the body to the current Shapes and flags. Bullet takes the group and mask when a body is
// added, so a body in a world has to leave and re-enter for them to change. Outside a world just
// the shape and the flags are set, and PsWorld::AddActor asks for the group later.
void PsRigidActor::Impl::Rebuild()
{
    btDiscreteDynamicsWorld* world = World ? World->GetImpl().World.get() : nullptr;
    if (world) {
        // Back in at once with other shapes: what it touched is found afresh.
        World->GetImpl().ForgetContacts(Body.get());
        world->removeRigidBody(Body.get());
    }

    // The compound holds raw pointers, so it must let go of a detached shape before that shape can
    // be freed.
    while (Compound->getNumChildShapes() > 0)
        Compound->removeChildShapeByIndex(Compound->getNumChildShapes() - 1);
    // A lone shape is used directly; none or several go through the compound, each at the actor's
    // origin with no offset of its own.
    if (Shapes.size() == 1) {
        Body->setCollisionShape(Shapes.front()->GetImpl().Shape.get());
    } else {
        for (const auto& shape : Shapes)
            Compound->addChildShape(btTransform::getIdentity(), shape->GetImpl().Shape.get());
        Body->setCollisionShape(Compound.get());
    }

    // Contact response is per body: an actor with a trigger shape is a trigger
    // as a whole.
    const bool trigger = HasTrigger();
    if (trigger && HasSimulation() && !MixedShapesWarned) {
        ENGINE_WARN("PsRigidActor: an actor with trigger and simulation shapes acts as a trigger as a whole");
        MixedShapesWarned = true;
    }
    // Only the response bit may change here; the kinematic and material callback bits have to
    // survive.
    int flags = Body->getCollisionFlags();
    flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Body->setCollisionFlags(flags);

    if (world) {
        world->addRigidBody(Body.get(), Group(), Mask());
        if (!Static)
            Body->activate(true);
    }
}

PsRigidActor::PsRigidActor(bool isStatic, const PsTransform& pose)
    : m_Impl(std::make_unique<Impl>(this, isStatic, pose))
{
}

PsRigidActor::~PsRigidActor()
{
    if (m_Impl->World)
        m_Impl->World->GetImpl().RemoveBody(m_Impl->Body.get(), m_Impl->Owner);
    // Shapes are shared and can outlive the actor. Without this, a later role change on such a
    // shape would call Rebuild on a freed actor.
    for (const auto& shape : m_Impl->Shapes)
        shape->GetImpl().Actor = nullptr;
}

bool PsRigidActor::IsStatic() const { return m_Impl->Static; }

bool PsRigidActor::AttachShape(const std::shared_ptr<PsShape>& shape)
{
    if (!shape) {
        ENGINE_WARN("PsRigidActor: attaching a null shape is refused");
        return false;
    }
    if (shape->GetActor()) {
        ENGINE_WARN("PsRigidActor: the shape is attached to an actor already");
        return false;
    }
    m_Impl->Shapes.push_back(shape);
    shape->GetImpl().Actor = this;
    m_Impl->Rebuild();
    return true;
}

// Matches by address; a shape that is not attached here is ignored without a warning.
void PsRigidActor::DetachShape(const PsShape& shape)
{
    auto& shapes = m_Impl->Shapes;
    auto it = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.get() == &shape; });
    if (it == shapes.end())
        return;
    const std::shared_ptr<PsShape> keep = *it; // alive until the body no longer names it
    shapes.erase(it);
    m_Impl->Rebuild();
    keep->GetImpl().Actor = nullptr;
}

const std::vector<std::shared_ptr<PsShape>>& PsRigidActor::GetShapes() const { return m_Impl->Shapes; }

// Read from the body, so a kinematic target shows up here only after the next step.
PsTransform PsRigidActor::GetGlobalPose() const { return ToPose(m_Impl->Body->getWorldTransform()); }

void PsRigidActor::SetGlobalPose(const PsTransform& pose)
{
    if (!IsFinite(pose.Position)) {
        ENGINE_WARN("PsRigidActor: a pose that is not a number is refused");
        return;
    }
    btRigidBody& body = *m_Impl->Body;
    const glm::quat current = ToGlm(body.getWorldTransform().getRotation());
    const btTransform transform = ToBt(PsTransform{pose.Position, UsableRotation(pose.Rotation, current)});
    // All three are written: a kinematic body would otherwise return to the old motion state pose
    // at the next step, and a stale interpolation transform would give it a velocity for the jump.
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    m_Impl->Motion->setWorldTransform(transform);
    if (m_Impl->World) {
        // Lets queries made before the next step find the body at its new place.
        m_Impl->World->GetImpl().World->updateSingleAabb(&body);
        if (!m_Impl->Static)
            body.activate(true);
    }
}

PsScene* PsRigidActor::GetScene() const { return m_Impl->World ? m_Impl->World->GetScene() : nullptr; }

PsRigidStatic::PsRigidStatic(const PsTransform& pose) : PsRigidActor(true, pose) {}

PsRigidDynamic::PsRigidDynamic(const PsTransform& pose) : PsRigidActor(false, pose) {}

bool PsRigidDynamic::IsKinematic() const { return m_Impl->Kinematic; }

void PsRigidDynamic::SetKinematic(bool kinematic)
{
    if (kinematic == m_Impl->Kinematic)
        return;
    btRigidBody& body = *m_Impl->Body;
    m_Impl->Kinematic = kinematic;
    if (kinematic) {
        // The solver treats bodies with an inverse mass as simulated, so a
        // kinematic body has none; its velocity comes from its targets.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        // The next step reads the pose from the motion state and compares it with the
        // interpolation transform. With both at the present pose, the actor stays put at zero
        // velocity until a target arrives.
        m_Impl->Motion->setWorldTransform(body.getWorldTransform());
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(1.0f, UnitInertia);
        // setMassProps sets the local inertia; the world-space tensor has to be recomputed from
        // it.
        body.updateInertiaTensor();
        // Forced, because Bullet ignores an ordinary state change while a body is in
        // DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
    }
    m_Impl->Rebuild(); // new group; and gravity comes back when a simulated body re-enters
}

void PsRigidDynamic::SetKinematicTarget(const PsTransform& target)
{
    // Targets come every step: say what is wrong once per actor, not per step.
    auto warnOnce = [this](const char* message) {
        // One flag serves all three messages, so after the first warning the others stay silent
        // too.
        if (!m_Impl->TargetWarned)
            ENGINE_WARN("PsRigidDynamic: {0}", message);
        m_Impl->TargetWarned = true;
    };
    if (!m_Impl->Kinematic) {
        warnOnce("kinematic targets on a simulated actor are ignored");
        return;
    }
    if (!IsFinite(target.Position)) {
        warnOnce("kinematic targets at positions that are not numbers are ignored");
        return;
    }
    // The fallback rotation comes from the motion state, not the body, so it is that of the latest
    // target even when no step has run since.
    btTransform last;
    m_Impl->Motion->getWorldTransform(last);
    const glm::quat lastRotation = ToGlm(last.getRotation());
    const float length = glm::length(glm::vec4(target.Rotation.x, target.Rotation.y, target.Rotation.z, target.Rotation.w));
    if (!std::isfinite(length) || length < 1e-6f)
        warnOnce("a kinematic target without a usable rotation keeps the last one");
    const glm::quat rotation = UsableRotation(target.Rotation, lastRotation);
    // The step reads the motion state, moves the body there and derives its
    // velocity from the last pose, so contacts see how fast it moved.
    m_Impl->Motion->setWorldTransform(ToBt(PsTransform{target.Position, rotation}));
}

glm::vec3 PsRigidDynamic::GetLinearVelocity() const { return ToGlm(m_Impl->Body->getLinearVelocity()); }

void PsRigidDynamic::SetLinearVelocity(const glm::vec3& velocity, bool autowake)
{
    if (m_Impl->Kinematic) {
        ENGINE_WARN("PsRigidDynamic: a velocity on a kinematic actor is ignored");
        return;
    }
    if (!IsFinite(velocity)) {
        ENGINE_WARN("PsRigidDynamic: a velocity that is not a number is ignored");
        return;
    }
    m_Impl->Body->setLinearVelocity(ToBt(velocity));
    // A sleeping body does not move, whatever its velocity, until something wakes it.
    if (autowake)
        m_Impl->Body->activate(true);
}

glm::vec3 PsRigidDynamic::GetAngularVelocity() const { return ToGlm(m_Impl->Body->getAngularVelocity()); }

void PsRigidDynamic::SetAngularVelocity(const glm::vec3& velocity, bool autowake)
{
    if (m_Impl->Kinematic || !IsFinite(velocity)) {
        ENGINE_WARN("PsRigidDynamic: an angular velocity on a kinematic actor, or one that is not a number, is ignored");
        return;
    }
    m_Impl->Body->setAngularVelocity(ToBt(velocity));
    if (autowake)
        m_Impl->Body->activate(true);
}

// A kinematic body has inverse mass 0 and the division would give infinity, so it reports the mass
// 1 it has when simulated.
float PsRigidDynamic::GetMass() const { return m_Impl->Kinematic ? 1.0f : 1.0f / m_Impl->Body->getInvMass(); }

// Stays false for a kinematic actor, whose state is DISABLE_DEACTIVATION.
bool PsRigidDynamic::IsSleeping() const { return m_Impl->Body->getActivationState() == ISLAND_SLEEPING; }

void PsRigidDynamic::WakeUp() { m_Impl->Body->activate(true); }

} // namespace Engine::Physics
