#pragma once

#include "Engine/scene/EntityId.h"

namespace Engine::Component::Event {

// Put (or replaced) on both entities of a trigger contact, naming the other one.
struct CollisionEventComponent {
    EntityId Other = NullEntity;

    CollisionEventComponent() = default;
    explicit CollisionEventComponent(EntityId other) : Other(other) {}
};

} // namespace Engine::Component::Event
