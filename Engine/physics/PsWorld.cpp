/*
 * Runs a Bullet world and keeps records beside it: the actors it shares, the controllers it points
 * to, the trigger touches of the last step and an index of contacts. A body gets a fresh serial
 * when it enters and loses it when it leaves; touches are stored as serial pairs, so they do not
 * rest on pointers that may have been freed. Step simulates, rebuilds the index and compares the
 * touches with the previous ones. Removing a body uses the index to wake its neighbours, then
 * drops its contacts and touches.
 */
#include "Engine/physics/PsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsInternal.h"
#include "Engine/physics/PsRayCapsule.h"

namespace Engine::Physics {

using namespace Internal;

namespace {

using Touch = std::pair<uint64_t, uint64_t>;

constexpr float MaxRayLength = 1.0e6f;

// Collects the nearest hit for each object rather than the nearest overall. One object can report
// several hits, as a compound or a mesh does, and the one with the smallest fraction is kept.
struct NearestPerObjectRay : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* Object;
        btScalar Fraction;
        btVector3 Normal;
    };
    std::vector<Hit> Hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return IsQueryableActor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // A normal may arrive in the object's local space; the basis alone turns it, as a
        // direction takes no translation.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto it = std::find_if(Hits.begin(), Hits.end(),
                               [&](const Hit& h) { return h.Object == result.m_collisionObject; });
        if (it == Hits.end())
            Hits.push_back({result.m_collisionObject, result.m_hitFraction, normal});
        else if (result.m_hitFraction < it->Fraction)
            *it = {result.m_collisionObject, result.m_hitFraction, normal};
        return m_closestHitFraction; // stays 1: every object along the ray is reported
    }
};

// Records whether a contact test found an overlap. Controllers count without the queryable check
// that actors go through, and a null Ignored excludes nothing.
struct AnyOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* Ignored = nullptr;
    bool Hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == Ignored)
            return false;
        if (GroupOf(object) == GroupController)
            return true;
        return IsQueryableActor(object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet can also report points that are still apart, with a positive distance. Exact
        // touching, at distance 0, counts as overlap.
        if (point.getDistance() <= 0.0f)
            Hit = true;
        return 0.0f;
    }
};

} // namespace

// Bullet's world keeps raw pointers to these parts and does not own them, so they are made first
// and must outlive it.
PsWorld::Impl::Impl()
{
    InstallMaterialCombiner();
    Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    Broadphase = std::make_unique<btDbvtBroadphase>();
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                      Configuration.get());
    World->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

PsWorld::Impl::~Impl() = default;

// The first loop relies on Detach taking the controller out of Controllers, as RemoveController
// does.
void PsWorld::Impl::Teardown()
{
    // Everything leaves before the world goes; actors that only the world
    // still held are freed here, the others live on outside any world.
    while (!Controllers.empty())
        Controllers.back()->GetImpl().Detach();
    // Serial and World are cleared before Actors.clear(), so the destructor of an actor freed
    // there finds no world and does not call RemoveBody.
    for (const auto& actor : Actors) {
        PsRigidActor::Impl& impl = actor->GetImpl();
        World->removeRigidBody(impl.Body.get());
        impl.Owner.Serial = 0;
        impl.World = nullptr;
    }
    Actors.clear();
}

// A body that leaves and comes back gets a new serial, so touches and events recorded under the
// old one no longer match it.
void PsWorld::Impl::AddBody(btRigidBody* body, BodyOwner& owner, int group, int mask)
{
    World->addRigidBody(body, group, mask);
    owner.Serial = NextSerial++;
}

// The order matters: waking reads the partners that ForgetContacts then blanks, and the touches
// are matched by a serial that is reset only at the end. Erasing them here means the next step
// reports no lost touch for the removed body.
void PsWorld::Impl::RemoveBody(btRigidBody* body, BodyOwner& owner)
{
    if (WakeOnRemove)
        WakeTouching(body);
    ForgetContacts(body);
    World->removeRigidBody(body);
    const uint64_t serial = owner.Serial;
    std::erase_if(Touches, [serial](const Touch& t) { return t.first == serial || t.second == serial; });
    owner.Serial = 0;
}

namespace {

using ContactEntry = std::pair<const btCollisionObject*, btCollisionObject*>;

// std::less orders the addresses of unrelated objects consistently, which the built-in comparison
// does not promise.
bool FirstGoesBefore(const ContactEntry& a, const ContactEntry& b)
{
    return std::less<const btCollisionObject*>()(a.first, b.first);
}

// The entries whose first side is the body.
auto EntriesOf(std::vector<ContactEntry>& contacts, const btCollisionObject* body)
{
    // Only the first side is compared, so the null in the key has no effect.
    return std::equal_range(contacts.begin(), contacts.end(), ContactEntry{body, nullptr}, FirstGoesBefore);
}

} // namespace

// Enters each manifold with contacts once per side, so a pair A and B gives (A, B) and (B, A).
// Sorted by the first side, the list yields one body's partners by binary search instead of a walk
// over the manifolds. It is a snapshot that serves until the next step, so ForgetContacts must run
// before a body in it is freed.
void PsWorld::Impl::IndexContacts()
{
    Contacts.clear();
    for (int i = 0; i < Dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = Dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        Contacts.emplace_back(a, b);
        Contacts.emplace_back(b, a);
    }
    std::sort(Contacts.begin(), Contacts.end(), FirstGoesBefore);
}

void PsWorld::Impl::WakeTouching(const btCollisionObject* body)
{
    const auto [begin, end] = EntriesOf(Contacts, body);
    for (auto it = begin; it != end; ++it) {
        btCollisionObject* other = it->second;
        if (other && !other->isStaticOrKinematicObject())
            other->activate(true);
    }
}

// Blanks the second sides instead of erasing entries, so the order by first side holds. With A
// touching B and C, forgetting A leaves (A, null), (A, null), (B, null) and (C, null). A first
// side may then be stale, but it is only compared as an address and never followed.
void PsWorld::Impl::ForgetContacts(const btCollisionObject* body)
{
    const auto [begin, end] = EntriesOf(Contacts, body);
    for (auto it = begin; it != end; ++it) {
        if (!it->second)
            continue;
        const auto [otherBegin, otherEnd] = EntriesOf(Contacts, it->second);
        for (auto back = otherBegin; back != otherEnd; ++back)
            if (back->second == body)
                back->second = nullptr;
        it->second = nullptr;
    }
}

// The list holds plain pointers, so a controller has to be removed before it is freed.
void PsWorld::Impl::AddController(PsCapsuleController* controller)
{
    PsCapsuleController::Impl& impl = controller->GetImpl();
    Controllers.push_back(controller);
    AddBody(impl.Body.get(), impl.Owner, GroupController, GroupDynamic | GroupTrigger);
}

void PsWorld::Impl::RemoveController(PsCapsuleController* controller)
{
    // A controller that is not in the list is ignored, so a second removal does nothing.
    auto it = std::find(Controllers.begin(), Controllers.end(), controller);
    if (it == Controllers.end())
        return;
    Controllers.erase(it);
    PsCapsuleController::Impl& impl = controller->GetImpl();
    RemoveBody(impl.Body.get(), impl.Owner);
}

const BodyOwner* PsWorld::Impl::FindBySerial(uint64_t serial) const
{
    for (const auto& actor : Actors) {
        if (actor->GetImpl().Owner.Serial == serial)
            return &actor->GetImpl().Owner;
    }
    for (const PsCapsuleController* controller : Controllers) {
        if (controller->GetImpl().Owner.Serial == serial)
            return &controller->GetImpl().Owner;
    }
    return nullptr;
}

PsWorld::PsWorld(PsScene* scene) : m_Impl(std::make_unique<Impl>()) { m_Impl->Scene = scene; }

PsWorld::~PsWorld() { m_Impl->Teardown(); }

PsScene* PsWorld::GetScene() const { return m_Impl->Scene; }

bool PsWorld::AddActor(const std::shared_ptr<PsRigidActor>& actor)
{
    if (!actor) {
        ENGINE_WARN("PsScene: adding a null actor is refused");
        return false;
    }
    PsRigidActor::Impl& impl = actor->GetImpl();
    if (impl.World == this)
        return true;
    if (impl.World) {
        ENGINE_WARN("PsScene: the actor is in another scene; not added");
        return false;
    }
    impl.World = this;
    m_Impl->Actors.push_back(actor);
    m_Impl->AddBody(impl.Body.get(), impl.Owner, impl.Group(), impl.Mask());
    return true;
}

// The actor leaves the list first and World is cleared after its body is out. If keep is the last
// owner, the destructor runs on return and finds World null, so the body is not removed twice.
bool PsWorld::RemoveActor(const PsRigidActor* actor)
{
    auto& actors = m_Impl->Actors;
    auto it = std::find_if(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == actor; });
    if (it == actors.end())
        return false;
    const std::shared_ptr<PsRigidActor> keep = *it; // may be the last owner: freed on return
    actors.erase(it);
    PsRigidActor::Impl& impl = keep->GetImpl();
    m_Impl->RemoveBody(impl.Body.get(), impl.Owner);
    impl.World = nullptr;
    return true;
}

void PsWorld::SetWakeOnRemove(bool wake) { m_Impl->WakeOnRemove = wake; }

// By address only: the pointer may name an object that no longer exists.
bool PsWorld::Contains(const PsRigidActor* actor) const
{
    const auto& actors = m_Impl->Actors;
    return actor && std::any_of(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == actor; });
}

bool PsWorld::Contains(const PsCapsuleController* controller) const
{
    const auto& controllers = m_Impl->Controllers;
    return controller && std::find(controllers.begin(), controllers.end(), controller) != controllers.end();
}

// Serial 0 marks a body outside any world, so it is turned away before the search.
PsRigidActor* PsWorld::FindActor(uint64_t serial) const
{
    const BodyOwner* owner = serial ? m_Impl->FindBySerial(serial) : nullptr;
    return owner ? owner->Actor : nullptr;
}

PsCapsuleController* PsWorld::FindController(uint64_t serial) const
{
    const BodyOwner* owner = serial ? m_Impl->FindBySerial(serial) : nullptr;
    return owner ? owner->Controller : nullptr;
}

// Returns the trigger touches that began or ended in this step. A refused step returns nothing and
// leaves the stored touches alone, so the next valid one compares with the last state that was
// simulated.
std::vector<PsTouchChange> PsWorld::Step(float step)
{
    if (!std::isfinite(step) || step <= 0.0f) {
        ENGINE_WARN("PsScene: simulation step {0} refused (must be above 0)", step);
        return {};
    }
    // One internal step of exactly this length, no sub-stepping.
    m_Impl->World->stepSimulation(step, 0);
    m_Impl->IndexContacts();

    std::vector<Touch> current;
    btCollisionDispatcher& dispatcher = *m_Impl->Dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool aTrigger = GroupOf(a) == GroupTrigger, bTrigger = GroupOf(b) == GroupTrigger;
        // Exactly one side must be a trigger; ordinary contacts and pairs of triggers are passed
        // over.
        if (aTrigger == bTrigger)
            continue;
        bool touching = false;
        // A manifold can exist, and even hold points, while the shapes are still apart, so it
        // takes a point at distance 0 or less.
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
        if (!touching)
            continue;
        const BodyOwner* trigger = OwnerOf(aTrigger ? a : b);
        const BodyOwner* other = OwnerOf(aTrigger ? b : a);
        if (trigger && other && trigger->Serial && other->Serial)
            current.emplace_back(trigger->Serial, other->Serial);
    }
    // One pair can have several manifolds, hence the removal of duplicates. The merge below needs
    // both lists sorted; the stored one came from here and erasing from it keeps its order.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // Touches found and lost, merged in key order.
    std::vector<std::pair<Touch, bool>> changes;
    const std::vector<Touch>& previous = m_Impl->Touches;
    // Example: previous holds (1, 2) and (1, 5), current holds (1, 2) and (3, 4). The equal pair
    // is skipped, (1, 5) is the smaller of the next two and comes out as lost, then (3, 4) comes
    // out as found.
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i] < previous[j]))
            changes.emplace_back(current[i++], true);
        else if (i == current.size() || previous[j] < current[i])
            changes.emplace_back(previous[j++], false);
        else
            ++i, ++j;
    }
    // previous refers to Touches, so the list may be replaced only after the merge.
    m_Impl->Touches = std::move(current);

    std::vector<PsTouchChange> result;
    for (const auto& [touch, found] : changes) {
        const BodyOwner* trigger = m_Impl->FindBySerial(touch.first);
        const BodyOwner* other = m_Impl->FindBySerial(touch.second);
        if (!trigger || !other || !trigger->Actor)
            continue;
        result.push_back(
            PsTouchChange{trigger->Actor, other->Actor, other->Controller, found, touch.first, touch.second});
    }
    return result;
}

// Bullet answers for the actors, while controllers are tested against their own capsules by
// RayCapsule. The direction may have any usable length, as it is normalised here.
std::vector<PsWorldRayHit> PsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            const PsCapsuleController* ignore) const
{
    const float length = glm::length(direction);
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 0.0f) || !std::isfinite(maxDistance) ||
        maxDistance < 0.0f) {
        ENGINE_WARN("PsScene: raycast with an unusable origin, direction or distance refused");
        return {};
    }
    const glm::vec3 unit = direction / length;
    // "As far as it goes" is often said with the largest float; a segment
    // that long overflows the broadphase, so the ray stops far beyond any
    // world instead.
    const float reach = std::min(maxDistance, MaxRayLength);
    const glm::vec3 end = origin + unit * reach;

    std::vector<PsWorldRayHit> hits;
    // A reach of 0 skips Bullet, but a controller's capsule around the origin can still be hit at
    // distance 0.
    if (reach > 0.0f) {
        NearestPerObjectRay callback;
        m_Impl->World->rayTest(ToBt(origin), ToBt(end), callback);
        for (const auto& hit : callback.Hits) {
            glm::vec3 normal = ToGlm(hit.Normal);
            // A zero normal is left as it is, since normalising it would divide by zero.
            if (glm::length(normal) > 0.0f)
                normal = glm::normalize(normal);
            if (glm::dot(normal, unit) > 0.0f) // meshes are two-sided: face the ray
                normal = -normal;
            // The fraction is relative to the segment cast, so it scales with reach: a fraction of
            // 0.25 on a reach of 50 is a distance of 12.5.
            const float distance = hit.Fraction * reach;
            hits.push_back({OwnerOf(hit.Object)->Actor, nullptr, origin + unit * distance, normal, distance});
        }
    }
    for (PsCapsuleController* controller : m_Impl->Controllers) {
        if (controller == ignore)
            continue;
        const PsCapsuleController::Impl& c = controller->GetImpl();
        if (auto hit = RayCapsule(origin, unit, maxDistance, glm::vec3(c.Position), c.Radius, c.Height * 0.5f))
            hits.push_back({nullptr, controller, hit->Position, hit->Normal, hit->Distance});
    }
    // Stable, so at equal distances actors stay ahead of controllers.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const PsWorldRayHit& a, const PsWorldRayHit& b) { return a.Distance < b.Distance; });
    return hits;
}

bool PsWorld::OverlapCapsule(const glm::vec3& centre, float radius, float halfHeight,
                             const PsCapsuleController* ignore) const
{
    if (!IsFinite(centre) || !std::isfinite(radius) || !std::isfinite(halfHeight) || radius <= 0.0f ||
        halfHeight < 0.0f) {
        ENGINE_WARN("PsScene: overlap test with radius {0} and half-height {1} refused", radius, halfHeight);
        return false;
    }
    // Bullet's capsule takes the cylinder height without the caps: a half-height of 0.5 with
    // radius 0.3 gives a cylinder of 1 and 1.6 overall.
    btCapsuleShape shape(radius, 2.0f * halfHeight);
    // The probe is not added to the world; contactTest checks it against the bodies there without
    // a simulation step.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    AnyOverlap callback;
    callback.Ignored = ignore ? ignore->GetImpl().Body.get() : nullptr;
    m_Impl->World->contactTest(&probe, callback);
    return callback.Hit;
}

} // namespace Engine::Physics
