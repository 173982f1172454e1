#include "scripts/MagicBallScript.h"

#include "Engine/scene/Components.h"
#include "components/GameComponents.h"
#include "scripts/GameSounds.h"
#include "spells/SpellTable.h"

using namespace Engine::Component;

void MagicBallScript::OnUpdate(float timeStep)
{
    auto* ball = m_Entity.TryGetComponent<MagicBallComponent>();
    if (!ball)
        return;
    if (const auto* collision = m_Entity.TryGetComponent<Event::CollisionEventComponent>()) {
        // The partner may have gone since the touch was recorded; a gone or
        // null partner takes no damage, but the ball still ends.
        const Engine::Entity other(collision->Other, m_Entity.GetRegistry());
        if (other.IsValid()) {
            if (auto* monster = other.TryGetComponent<MonsterComponent>()) {
                monster->Hitpoints -= ball->Power;
                monster->ViewRange += MagicBallViewRangeGainPerHit;
            }
        }
        const auto* transform = m_Entity.TryGetComponent<Core::TransformComponent>();
        PlaySoundOnceAt(ball->ImpactSound, transform ? transform->Translation : glm::vec3(0.0f));
        m_Entity.Destroy(); // deletes this script: nothing of it is touched after
        return;
    }
    ball->Lifetime -= timeStep;
    if (ball->Lifetime < 0.0f)
        m_Entity.Destroy(); // deletes this script: nothing of it is touched after
}
