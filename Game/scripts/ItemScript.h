#pragma once

#include "Engine/scene/ScriptableEntity.h"

// A pick-up: when the hero stands close above it, the hero gains 30 hit
// points (health item), 30 mana (mana item) or both, a sound plays and the
// item is gone. The hero's own script cuts the gains to 100.
class ItemScript : public Engine::ScriptableEntity {
public:
    using Engine::ScriptableEntity::ScriptableEntity;

    void OnUpdate(float timeStep) override;

    static constexpr double PickUpDistance = 1.9;
    static constexpr float Bonus = 30.0f;
};
