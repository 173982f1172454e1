/*
 * Each step compares the world positions of item and hero and, once the hero is within reach and
 * higher, adds the bonus for each item component present, plays the sound and destroys the entity.
 */
#include "scripts/ItemScript.h"

#include <glm/geometric.hpp>

#include "Engine/scene/Transform.h"
#include "components/GameComponents.h"
#include "scripts/FindHero.h"
#include "scripts/GameSounds.h"

void ItemScript::OnUpdate(float)
{
    const bool health = m_Entity.HasComponent<HealthItemComponent>();
    const bool mana = m_Entity.HasComponent<ManaItemComponent>();
    if (!health && !mana)
        return;
    Engine::Registry& registry = *m_Entity.GetRegistry();
    const Engine::Entity hero = FindHero(registry);
    if (!hero.IsValid())
        return;

    const glm::vec3 item = Engine::GetWorldTransform(registry, m_Entity.GetEntityId()).Translation;
    const glm::vec3 at = Engine::GetWorldTransform(registry, hero.GetEntityId()).Translation;
    // A hero 1 above and 1 beside the item is 1.41 away and picks it up. The negated tests below
    // make a NaN position fail.
    const double distance = glm::length(at - item);
    // Only from above: the hero's origin must be higher than the item's.
    if (!(distance < PickUpDistance) || !(at.y > item.y))
        return;

    auto& resources = hero.GetComponent<HeroComponent>();
    if (health)
        resources.Hitpoints += Bonus;
    if (mana)
        resources.Mana += Bonus;
    PlaySoundOnce("CollectItem");
    m_Entity.Destroy(); // deletes this script: nothing of it is touched after
}
