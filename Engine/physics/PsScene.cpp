/*
 * Joins a PsWorld, which simulates, with a map from actors to entities, and turns what the world
 * reports into entity terms. An added actor goes to the world first and is mapped only if the
 * world accepts it. Simulate steps the world and then sends the touch changes to the callback,
 * which may itself change the scene. Raycast adds entities to the world's hits and keeps their
 * order, while the overlap test passes straight through.
 */
#include "Engine/physics/PsScene.h"

#include "Engine/core/Log.h"
#include "Engine/physics/CollisionEvent.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsWorld.h"

namespace Engine::Physics {

PsScene::PsScene() : m_World(std::make_unique<PsWorld>(this)) {}

PsScene::~PsScene() = default;

void PsScene::SetEventCallback(EventCallback callback) { m_EventCallback = std::move(callback); }

// The world also returns true for an actor already in it, which is how a second call just replaces
// the entity.
void PsScene::AddActor(const std::shared_ptr<PsRigidActor>& actor, Entity entity)
{
    if (m_World->AddActor(actor))
        m_Entities[actor.get()] = entity;
}

void PsScene::RemoveActor(const PsRigidActor* actor)
{
    if (!actor)
        return;
    // Erased first, because the world may hold the last reference and free the actor.
    m_Entities.erase(actor);
    m_World->RemoveActor(actor);
}

void PsScene::SetWakeOnRemove(bool wake) { m_World->SetWakeOnRemove(wake); }

bool PsScene::HasActor(const PsRigidActor* actor) const { return m_World->Contains(actor); }

Entity PsScene::GetEntity(const PsRigidActor* actor) const
{
    auto it = m_Entities.find(actor);
    return it == m_Entities.end() ? Entity{} : it->second;
}

std::shared_ptr<PsCapsuleController> PsScene::CreateController(float height, float radius, const glm::vec3& position)
{
    return PhysicsAPI::CreateCapsuleController(*this, height, radius, position);
}

void PsScene::Simulate(float step)
{
    const std::vector<PsTouchChange> changes = m_World->Step(step);
    for (const PsTouchChange& change : changes) {
        // Handlers of earlier events may have removed (and freed) either side:
        // look them up again by serial, never through the old pointers.
        PsRigidActor* trigger = m_World->FindActor(change.TriggerSerial);
        PsRigidActor* otherActor = m_World->FindActor(change.OtherSerial);
        // The trigger must still be in as an actor, the other side as an actor or a controller. A
        // controller has no entity, so the event then carries a null one.
        if (!trigger || (!otherActor && !m_World->FindController(change.OtherSerial)))
            continue;
        CollisionEvent event(GetEntity(trigger), otherActor ? GetEntity(otherActor) : Entity{});
        if (m_EventCallback)
            m_EventCallback(event);
    }
}

std::vector<PsRaycastHit> PsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           const PsCapsuleController* ignore) const
{
    std::vector<PsRaycastHit> hits;
    for (const PsWorldRayHit& hit : m_World->Raycast(origin, direction, maxDistance, ignore)) {
        hits.push_back(PsRaycastHit{hit.Actor, hit.Controller, hit.Actor ? GetEntity(hit.Actor) : Entity{},
                                    hit.Position, hit.Normal, hit.Distance});
    }
    return hits;
}

bool PsScene::OverlapCapsule(const glm::vec3& centre, float radius, float halfHeight,
                             const PsCapsuleController* ignore) const
{
    return m_World->OverlapCapsule(centre, radius, halfHeight, ignore);
}

} // namespace Engine::Physics
