/*
 * Drives one monster from the components on its entity, keeping no state of its own. Each update
 * tests for death first, then measures the world-space offset to the hero once and hands the
 * resulting unit direction to Strike and Chase. Strike runs before Chase, so a monster that has
 * just struck can still be given a chase velocity in the same step, based on the distance measured
 * before its jump back. Events are raised synchronously with the update, so components are looked
 * up again after them.
 */
#include "scripts/MonsterScript.h"

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Transform.h"
#include "GameEvents.h"
#include "components/GameComponents.h"
#include "scripts/FindHero.h"
#include "scripts/GameSounds.h"

using namespace Engine::Component;

namespace {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};

// The rotation whose -Z looks along the direction; none when the direction has
// no length or points straight up or down, where the look-at is undefined.
std::optional<glm::quat> LookRotation(const glm::vec3& direction)
{
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // is turned away along with zero.
    if (!(length > 0.0f) || !std::isfinite(length))
        return std::nullopt;
    const glm::vec3 unit = direction / length;
    // The cross product of two unit vectors has the sine of their angle as its length, so it nears
    // zero when the direction is parallel to Up, either way.
    if (!(glm::length(glm::cross(Up, unit)) > 1e-6f))
        return std::nullopt;
    return glm::quatLookAt(unit, Up);
}

} // namespace

void MonsterScript::OnUpdate(float)
{
    auto* monster = m_Entity.TryGetComponent<MonsterComponent>();
    if (!monster)
        return;
    // Exactly zero counts as dead. The test comes before the search for the hero, so a monster
    // dies even in a scene without one, and the return must follow at once because Die deletes
    // this script.
    if (monster->Hitpoints <= 0.0f) {
        Die();
        return;
    }

    Engine::Registry& registry = *m_Entity.GetRegistry();
    const glm::vec3 position = Engine::GetWorldTransform(registry, m_Entity.GetEntityId()).Translation;
    const Engine::Entity hero = FindHero(registry);
    if (!hero.IsValid())
        return;
    const glm::vec3 heroAt = Engine::GetWorldTransform(registry, hero.GetEntityId()).Translation;
    const float distance = glm::length(heroAt - position);
    // At the hero's own point there is no way to turn, knock back or run.
    const bool hasDirection = distance > 0.0f;
    // With the monster at the origin and the hero at (3, 0, 4), the distance is 5 and the
    // direction (0.6, 0, 0.8).
    const glm::vec3 direction = hasDirection ? (heroAt - position) / distance : glm::vec3(0.0f);

    // Both ranges are copied before Strike, because the event it raises may remove the component
    // and leave the monster pointer dangling.
    const float hitRange = monster->HitRange;
    const float viewRange = monster->ViewRange;
    if (distance < hitRange)
        Strike(hero, direction);
    // Strike raised an event whose receivers may have changed this monster.
    if (!m_Entity.HasComponent<MonsterComponent>())
        return;
    if (distance < viewRange)
        Chase(direction, hasDirection);
    else
        m_Entity.RemoveComponent<Physics::KinematicMovementComponent>();
}

void MonsterScript::Die()
{
    const std::string deathSound = m_Entity.GetComponent<MonsterComponent>().DeathSound;
    const auto* transform = m_Entity.TryGetComponent<Core::TransformComponent>();
    PlaySoundOnceAt(deathSound, transform ? transform->Translation : glm::vec3(0.0f));
    MonsterDiedEvent died;
    RaiseGameEvent(died);
    m_Entity.Destroy(); // deletes this script: nothing of it is touched after
}

void MonsterScript::Strike(Engine::Entity hero, const glm::vec3& direction)
{
    auto& resources = hero.GetComponent<HeroComponent>();
    resources.Hitpoints -= m_Entity.GetComponent<MonsterComponent>().Damage;
    // The event carries the hit points left after the damage; they are not clamped here and can be
    // below zero.
    CharacterHealthEvent struck(resources.Hitpoints);
    RaiseGameEvent(struck);

    const auto* rigid = m_Entity.TryGetComponent<Physics::RigidDynamicComponent>();
    auto* transform = m_Entity.TryGetComponent<Core::TransformComponent>();
    // The damage already stands at this point; only the jump back is skipped when there is no
    // actor or transform to move, or no direction to move along.
    if (!rigid || !rigid->Actor || !transform || direction == glm::vec3(0.0f))
        return;
    // The jump runs against the direction to the hero: for (0.6, 0, 0.8) the shift is (-3, 0, -4).
    transform->Translation += -KnockBack * direction;
    const auto facing = LookRotation(direction);
    // Read after the shift, so that the physics actor is sent to the same place as the transform.
    const glm::vec3 landing = Engine::GetWorldTransform(*m_Entity.GetRegistry(), m_Entity.GetEntityId()).Translation;
    rigid->Actor->SetKinematicTarget({landing, facing ? *facing : rigid->Actor->GetGlobalPose().Rotation});
}

void MonsterScript::Chase(const glm::vec3& direction, bool hasDirection)
{
    if (auto* sound = m_Entity.TryGetComponent<Audio::Sound3DComponent>()) {
        // While no playable source is found the handle stays empty, and the next chasing step
        // tries again.
        if (!sound->SoundHandle) {
            if (const auto source = SoundLibrary::PlayableSource(sound->SoundSource))
                sound->SoundHandle = source->Play3D(glm::vec3(0.0f), true, false, true);
        } else if (sound->Paused) {
            sound->SoundHandle.SetPaused(false);
            sound->Paused = false;
        }
    }

    const float speed = m_Entity.GetComponent<MonsterComponent>().Speed;
    const glm::vec3 velocity = hasDirection ? direction * speed : glm::vec3(0.0f);
    // Without a way to face (no movement), the monster keeps the facing it has.
    std::optional<glm::quat> facing = LookRotation(-velocity);
    // The fallbacks go from the most recent facing to the least specific: the rotation of the last
    // movement, then the transform's, then the identity (glm takes w first).
    if (!facing) {
        if (const auto* moving = m_Entity.TryGetComponent<Physics::KinematicMovementComponent>())
            facing = moving->Rotation;
        else if (const auto* transform = m_Entity.TryGetComponent<Core::TransformComponent>())
            facing = glm::quat(transform->Rotation);
        else
            facing = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    m_Entity.AddOrReplaceComponent<Physics::KinematicMovementComponent>(velocity, *facing);
}
