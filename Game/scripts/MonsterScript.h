#pragma once

#include "Engine/scene/ScriptableEntity.h"

// A monster's fate, once per fixed step: it dies when its hit points are gone,
// strikes the hero within its hit range (and jumps back), chases the hero
// within its view range and stops beyond it.
class MonsterScript : public Engine::ScriptableEntity {
public:
    using Engine::ScriptableEntity::ScriptableEntity;

    void OnUpdate(float timeStep) override;

    static constexpr float KnockBack = 5.0f;

private:
    void Die();
    void Strike(Engine::Entity hero, const glm::vec3& direction);
    void Chase(const glm::vec3& direction, bool hasDirection);
};
