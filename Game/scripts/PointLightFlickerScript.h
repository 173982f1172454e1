#pragma once

#include "Engine/scene/ScriptableEntity.h"

// Makes the entity's point light flicker like a fire: in periods of random
// length the colour ramps from the base colour towards a random multiple of
// it, then starts again from the base.
class PointLightFlickerScript : public Engine::ScriptableEntity {
public:
    using Engine::ScriptableEntity::ScriptableEntity;

    void OnUpdate(float timeStep) override;
};
