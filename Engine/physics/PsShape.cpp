/*
 * Holds a Bullet collision shape with its material and role flags, and has the actor rebuilt when
 * a change matters to the body. The simulation and trigger setters call Rebuild, since the body's
 * group, mask and contact response follow from those two flags. A shape without an actor just
 * keeps its flags, which take effect when it is attached.
 */
#include "Engine/physics/PsShape.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsInternal.h"
#include "Engine/physics/PsMaterial.h"

namespace Engine::Physics {

PsShape::Impl::Impl() = default;
PsShape::Impl::~Impl() = default;

PsShape::PsShape(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl))
{
    m_Impl->Shape->setUserPointer(m_Impl->Material.get());
}

PsShape::~PsShape() = default;

PsGeometryType PsShape::GetGeometryType() const { return m_Impl->Type; }
float PsShape::GetSphereRadius() const { return m_Impl->Radius; }
glm::vec3 PsShape::GetScale() const { return m_Impl->Scale; }
std::shared_ptr<PsConvexMesh> PsShape::GetConvexMesh() const { return m_Impl->Convex; }
std::shared_ptr<PsTriangleMesh> PsShape::GetTriangleMesh() const { return m_Impl->Triangles; }
const std::shared_ptr<PsMaterial>& PsShape::GetMaterial() const { return m_Impl->Material; }

void PsShape::SetMaterial(std::shared_ptr<PsMaterial> material)
{
    if (!material) {
        ENGINE_WARN("PsShape: a null material is refused");
        return;
    }
    m_Impl->Material = std::move(material);
    // The user pointer does not own the material, so it must follow each change or it would still
    // name the released one.
    m_Impl->Shape->setUserPointer(m_Impl->Material.get());
}

bool PsShape::IsSimulationShape() const { return m_Impl->Simulation; }
bool PsShape::IsTriggerShape() const { return m_Impl->Trigger; }
bool PsShape::IsSceneQueryShape() const { return m_Impl->Query; }

bool PsShape::SetSimulationShape(bool on)
{
    if (on && m_Impl->Trigger) {
        ENGINE_WARN("PsShape: a trigger shape cannot also be a simulation shape");
        return false;
    }
    m_Impl->Simulation = on;
    if (m_Impl->Actor)
        m_Impl->Actor->GetImpl().Rebuild();
    return true;
}

// Turning a role off always succeeds. To make an actor's only shape a trigger instead of a
// simulation shape, call SetSimulationShape(false), which rebuilds the body as GroupInert, then
// SetTriggerShape(true), which rebuilds it as GroupTrigger.
bool PsShape::SetTriggerShape(bool on)
{
    if (on && m_Impl->Simulation) {
        ENGINE_WARN("PsShape: a simulation shape cannot also be a trigger shape");
        return false;
    }
    m_Impl->Trigger = on;
    if (m_Impl->Actor)
        m_Impl->Actor->GetImpl().Rebuild();
    return true;
}

// No rebuild: the group, the mask and the response flag do not depend on this one.
void PsShape::SetSceneQueryShape(bool on) { m_Impl->Query = on; }

float PsShape::GetContactOffset() const { return m_Impl->ContactOffset; }

void PsShape::SetContactOffset(float offset)
{
    if (!std::isfinite(offset) || offset < 0.0f) {
        ENGINE_WARN("PsShape: contact offset {0} refused", offset);
        return;
    }
    m_Impl->ContactOffset = offset;
}

PsRigidActor* PsShape::GetActor() const { return m_Impl->Actor; }

} // namespace Engine::Physics
