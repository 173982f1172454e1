#include "Engine/physics/PhysicsInternal.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Engine/physics/PsMaterial.h"

namespace Engine::Physics::Internal {

const BodyOwner* OwnerOf(const btCollisionObject* object)
{
    return object ? static_cast<const BodyOwner*>(object->getUserPointer()) : nullptr;
}

int GroupOf(const btCollisionObject* object)
{
    const btBroadphaseProxy* proxy = object ? object->getBroadphaseHandle() : nullptr;
    return proxy ? proxy->m_collisionFilterGroup : 0;
}

bool IsQueryableActor(const btCollisionObject* object)
{
    const BodyOwner* owner = OwnerOf(object);
    if (!owner || !owner->Actor)
        return false;
    const int group = GroupOf(object);
    if (group == GroupTrigger || group == GroupController)
        return false;
    for (const auto& shape : owner->Actor->GetShapes()) {
        if (shape->IsSceneQueryShape())
            return true;
    }
    return false;
}

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

btVector3 ToBt(const glm::dvec3& v)
{
    return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z));
}

// The four-argument constructor: x, y, z, w. (The three-argument one would
// read Euler angles in yaw, pitch, roll order.)
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

btTransform ToBt(const PsTransform& pose) { return btTransform(ToBt(pose.Rotation), ToBt(pose.Position)); }

glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

PsTransform ToPose(const btTransform& transform)
{
    return PsTransform{ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
}

glm::quat UsableRotation(const glm::quat& rotation, const glm::quat& fallback)
{
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    if (!std::isfinite(length) || length < 1e-6f)
        return fallback;
    return rotation / length;
}

namespace {

// Shapes carry their material in the user pointer. Inside a mesh or a compound
// the contact names a part (a triangle, a child), so look up through the
// wrappers to the first shape that has one.
const PsMaterial* MaterialOf(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper; wrapper = wrapper->m_parent) {
        if (const void* material = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<const PsMaterial*>(material);
    }
    return nullptr;
}

// Averages, as the engine has always combined materials, instead of the
// library's product. Called for every contact point each time it is found or
// refreshed, so material changes apply at once.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int)
{
    const PsMaterial* a = MaterialOf(wrapper0);
    const PsMaterial* b = MaterialOf(wrapper1);
    const float frictionA = a ? a->GetDynamicFriction() : 0.5f;
    const float frictionB = b ? b->GetDynamicFriction() : 0.5f;
    const float restitutionA = a ? a->GetRestitution() : 0.5f;
    const float restitutionB = b ? b->GetRestitution() : 0.5f;
    point.m_combinedFriction = (frictionA + frictionB) * 0.5f;
    point.m_combinedRestitution = (restitutionA + restitutionB) * 0.5f;
    return true;
}

} // namespace

void InstallMaterialCombiner() { gContactAddedCallback = &CombineMaterials; }

} // namespace Engine::Physics::Internal
