#pragma once

#include "Engine/scene/ScriptableEntity.h"

// A shot attack ball: its first touch hurts a monster it met and ends the
// ball with its impact sound; untouched, it ends when its lifetime runs out.
class MagicBallScript : public Engine::ScriptableEntity {
public:
    using Engine::ScriptableEntity::ScriptableEntity;

    void OnUpdate(float timeStep) override;
};
