#pragma once

#include <string>

#include "Engine/core/events/Event.h"
#include "Engine/scene/Entity.h"

namespace Engine {

// A trigger began or stopped touching something. A is the trigger's entity,
// B the other one's; either is the null entity when its actor belongs to no
// entity (a character controller's capsule, for one).
class CollisionEvent : public Event {
public:
    CollisionEvent(Entity a, Entity b) : m_EntityA(a), m_EntityB(b) {}

    Entity GetEntityA() const { return m_EntityA; }
    Entity GetEntityB() const { return m_EntityB; }

    EventType GetEventType() const override { return EventType::Collision; }
    const char* GetName() const override { return "Collision"; }
    int GetCategoryFlags() const override { return EventCategoryCollision; }
    std::string ToString() const override
    {
        return "CollisionEvent: " + m_EntityA.ToString() + ", " + m_EntityB.ToString();
    }

private:
    Entity m_EntityA;
    Entity m_EntityB;
};

} // namespace Engine
