#pragma once

#include "Engine/core/events/Event.h"

namespace Engine {

// Base of the game's own events. The game tells its kinds apart with
// GetGameEventType; to the engine they are all of type Game.
class GameEvent : public Event {
public:
    EventType GetEventType() const override { return EventType::Game; }
    const char* GetName() const override { return "Game"; }
    int GetCategoryFlags() const override { return EventCategoryGame; }

    virtual int GetGameEventType() const = 0;
};

} // namespace Engine
