/*
 * Turns mouse, wheel and key events into spells and keeps the account of the hero's mana. A left
 * press makes a ball and locks its cost in LockedMana, each update with the button held turns
 * locked mana into spent mana, and the release shoots a charged ball or refunds it. A stone is
 * thrown on release and replaced by the next one. OnUpdate charges or drains first, so that
 * UpkeepMana knows whether to regenerate, and reports health last.
 */
#include "scripts/HeroScript.h"

#include <algorithm>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/SceneInput.h"
#include "GameEvents.h"
#include "scripts/GameSounds.h"
#include "spells/SpellCycles.h"
#include "spells/SpellLooks.h"
#include "spells/SpellTable.h"

using namespace Engine::Component;

namespace {

constexpr float ManaRegeneration = 5.0f; // per second
constexpr float MaxResource = 100.0f;

float s_LastHealth = -1.0f;

// Forgets a handle whose entity is gone.
void ForgetIfDestroyed(Engine::Entity& held)
{
    if (held && !held.IsValid())
        held = {};
}

void DestroyHeld(Engine::Entity& held)
{
    if (held.IsValid())
        held.Destroy();
    held = {};
}

} // namespace

HeroScript::HeroScript(Engine::Entity entity) : Engine::ScriptableEntity(entity)
{
    // Fire is set up directly, since there is no earlier ball or effect for SetAttackType to clear
    // away.
    m_HandParticles = CreateHandParticles(SpellType::Fire, AttackHand);
    m_AttackType = SpellType::Fire;
}

float HeroScript::GetLastHealth()
{
    return s_LastHealth;
}

void HeroScript::ForgetDestroyedEntities()
{
    // With a cost of 20 and a charge of a quarter, 15 are still reserved and are unlocked here;
    // the 5 already spent are not returned. The last charging step can push m_Reserved below zero,
    // hence the max.
    if (m_AttackBall && !m_AttackBall.IsValid()) {
        if (HeroComponent* hero = Hero())
            hero->LockedMana -= std::max(m_Reserved, 0.0f);
        m_Reserved = 0.0f;
        m_AttackBall = {};
    }
    ForgetIfDestroyed(m_SupportBall);
    ForgetIfDestroyed(m_HandParticles);
}

void HeroScript::OnEvent(Engine::Event& event)
{
    using Engine::EventType;
    switch (event.GetEventType()) {
    case EventType::MouseButtonPressed:
        event.Handled = OnMouseButtonPressed(static_cast<Engine::MouseButtonPressedEvent&>(event));
        break;
    case EventType::MouseButtonReleased:
        event.Handled = OnMouseButtonReleased(static_cast<Engine::MouseButtonReleasedEvent&>(event));
        break;
    case EventType::MouseScrolled:
        event.Handled = OnMouseScrolled(static_cast<Engine::MouseScrolledEvent&>(event));
        break;
    case EventType::KeyPressed:
        event.Handled = OnKeyPressed(static_cast<Engine::KeyPressedEvent&>(event));
        break;
    default:
        break;
    }
}

bool HeroScript::OnMouseButtonPressed(Engine::MouseButtonPressedEvent& event)
{
    ForgetDestroyedEntities();
    if (event.GetMouseButton() == Engine::MouseButton::Left)
        CastAttack();
    if (event.GetMouseButton() == Engine::MouseButton::Right && m_SupportBall) {
        const auto* ball = m_SupportBall.TryGetComponent<MagicBallComponent>();
        if (ball && !ball->UseSound.empty()) {
            const std::string use = ball->UseSound;
            auto& sound = m_SupportBall.ReplaceComponent<Audio::Sound2DComponent>(use, false, DefaultVolumeOf(use));
            if (sound.SoundHandle)
                sound.SoundHandle.SetPlaybackSpeed(SupportUseSpeed);
        }
    }
    return false;
}

bool HeroScript::OnMouseButtonReleased(Engine::MouseButtonReleasedEvent& event)
{
    ForgetDestroyedEntities();
    if (event.GetMouseButton() == Engine::MouseButton::Left && m_AttackBall) {
        if (m_AttackType == SpellType::Stone) {
            // The hand is emptied before the throw because CastAttack returns at once while a ball
            // is held; this way the next stone can appear in the same event.
            Engine::Entity stone = m_AttackBall;
            m_AttackBall = {};
            ThrowStone(stone);
            CastAttack();
        } else if (const auto* ball = m_AttackBall.TryGetComponent<MagicBallComponent>()) {
            if (ball->Charge <= 1.0f) {
                CancelAttackBall();
            } else {
                // From here the ball no longer belongs to the hand: with the handle cleared, a
                // later change of spell cannot destroy it in flight.
                Engine::Entity shot = m_AttackBall;
                m_AttackBall = {};
                m_Reserved = 0.0f;
                ShootMagicBall(shot);
            }
        }
    }
    if (event.GetMouseButton() == Engine::MouseButton::Right && m_SupportBall)
        m_SupportBall.RemoveComponent<Audio::Sound2DComponent>();
    return false;
}

bool HeroScript::OnMouseScrolled(Engine::MouseScrolledEvent& event)
{
    SetAttackType(NextAttackSpell(m_AttackType, event.GetYOffset() > 0.0f));
    return false;
}

bool HeroScript::OnKeyPressed(Engine::KeyPressedEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != Engine::Key::E && key != Engine::Key::Q)
        return false;
    const SpellType next = NextSupportSpell(m_SupportMode, key == Engine::Key::E);
    // When the cycle yields the same spell, the present ball is kept rather than remade.
    if (next == m_SupportMode)
        return false;
    SetSupportMode(next);
    if (next != SpellType::None)
        CreateSupportBall();
    return false;
}

void HeroScript::SetSupportMode(SpellType spell)
{
    if (m_SupportMode != SpellType::None)
        DestroyHeld(m_SupportBall);
    m_SupportMode = spell;
}

void HeroScript::CreateSupportBall()
{
    ForgetDestroyedEntities();
    // A ball left from before would otherwise be lost in the hand.
    DestroyHeld(m_SupportBall);
    m_SupportBall = CreateMagicBall(m_SupportMode, SupportHand);
}

void HeroScript::SetAttackType(SpellType spell)
{
    ForgetDestroyedEntities();
    // A discarded ball gives its mana back as a released button does.
    if (m_AttackType != SpellType::None)
        CancelAttackBall();
    DestroyHeld(m_HandParticles);
    // Set before CastAttack below, which makes its ball from this type. A stone is put in the hand
    // at once, without a press.
    m_AttackType = spell;
    if (spell == SpellType::Fire || spell == SpellType::Lightning)
        m_HandParticles = CreateHandParticles(spell, AttackHand);
    else if (spell == SpellType::Stone)
        CastAttack();
}

void HeroScript::DestroyAttackBall()
{
    DestroyHeld(m_AttackBall);
    m_Reserved = 0.0f;
}

void HeroScript::CancelAttackBall()
{
    HeroComponent* hero = Hero();
    const auto* ball = m_AttackBall.IsValid() ? m_AttackBall.TryGetComponent<MagicBallComponent>() : nullptr;
    // Cost 20 at charge 0.25: casting locked 20, and charging spent and unlocked 5. Now 15 are
    // unlocked and 5 given back, which undoes both. A stone has no MagicBallComponent and skips
    // this.
    if (hero && ball) {
        // What charging spent comes back; what it had not spent yet is released.
        hero->LockedMana -= std::max(1.0f - ball->Charge, 0.0f) * ball->ManaCost;
        hero->Mana += ball->Charge * ball->ManaCost;
    }
    DestroyAttackBall();
}

bool HeroScript::CastAttack()
{
    ForgetDestroyedEntities();
    if (m_AttackBall)
        return true;
    HeroComponent* hero = Hero();
    if (!hero)
        return false;
    const float cost = MagicBallManaCost(m_AttackType);
    if (hero->Mana < cost)
        return false;
    // Only a reservation: Mana itself falls step by step in ChargeAttack.
    hero->LockedMana += cost;
    m_Reserved = cost;
    m_AttackBall = CreateMagicBall(m_AttackType, AttackHand);
    return true;
}

bool HeroScript::ChargeAttack(float timeStep)
{
    ForgetDestroyedEntities();
    if (!m_AttackBall)
        return false;
    if (auto* stone = m_AttackBall.TryGetComponent<StoneComponent>()) {
        // A stone collects time instead of spending mana. The sum has no limit here; ThrowStone
        // caps it.
        stone->Charge += timeStep;
        return true;
    }
    HeroComponent* hero = Hero();
    auto* ball = m_AttackBall.TryGetComponent<MagicBallComponent>();
    // A full ball stops here, so the ready look below is applied in one step only; otherwise the
    // light's color would be multiplied again every step.
    if (!hero || !ball || ball->Charge >= 1.0f)
        return false;
    // With a charge time of 2 and a step of 0.02, delta is 0.01: a ball of cost 20 takes 0.2 from
    // both Mana and LockedMana, so the difference, the free mana, stays the same. The last step
    // may carry the charge a little over 1.
    const float delta = timeStep / ball->ChargeTime;
    ball->Charge += delta;
    hero->Mana -= delta * ball->ManaCost;
    hero->LockedMana -= delta * ball->ManaCost;
    m_Reserved -= delta * ball->ManaCost;
    const float charge = ball->Charge;
    if (auto* transform = m_AttackBall.TryGetComponent<Core::TransformComponent>())
        transform->Scale = charge * glm::vec3(FullChargeScale);
    const BallLook* look = BallLookOf(m_AttackType);
    if (charge >= 1.0f && look && *look->ReadyMaterial) {
        if (auto* material = m_AttackBall.TryGetComponent<Renderer::MaterialComponent>(); material && !material->Materials.empty())
            material->Materials[0] = look->ReadyMaterial;
        if (auto* light = m_AttackBall.TryGetComponent<Renderer::PointLightComponent>())
            light->Color *= ReadyLightGain;
    }
    return true;
}

bool HeroScript::DrainSupport(float timeStep)
{
    ForgetDestroyedEntities();
    // Holding a Light ball costs no mana.
    if (!m_SupportBall || m_SupportMode == SpellType::Light)
        return false;
    HeroComponent* hero = Hero();
    const auto* ball = m_SupportBall.TryGetComponent<MagicBallComponent>();
    if (!hero || !ball)
        return false;
    const float cost = ball->ChargeTime * ball->ManaCost * timeStep;
    // Mana reserved for the attack ball cannot be drained: with 30 mana and 20 locked, only 10 are
    // free for this step's cost.
    if (cost > hero->Mana - hero->LockedMana)
        return false;
    hero->Mana -= cost;
    if (m_SupportMode == SpellType::Heal)
        hero->Hitpoints += timeStep * ball->Power;
    return true;
}

void HeroScript::UpkeepMana(bool spent, float timeStep)
{
    HeroComponent* hero = Hero();
    if (!hero)
        return;
    float mana = spent ? hero->Mana : hero->Mana + ManaRegeneration * timeStep;
    // A NaN fails the test too and becomes full mana.
    if (!(mana < MaxResource))
        mana = MaxResource;
    hero->Mana = mana;
    // The last charging step can unlock slightly more than was locked; a negative rest, or a NaN,
    // becomes zero.
    if (!(hero->LockedMana > 0.0f))
        hero->LockedMana = 0.0f;
    // Sent every step, changed or not, unlike the health event.
    CharacterManaEvent event(mana);
    RaiseGameEvent(event);
}

void HeroScript::ReportHealth()
{
    HeroComponent* hero = Hero();
    if (!hero || hero->Hitpoints == s_LastHealth)
        return;
    // An item that lifts 100 to 130 is cut back to 100 here and reported again. A NaN becomes 100
    // too, while low values pass unchanged.
    const float health = hero->Hitpoints < MaxResource ? hero->Hitpoints : MaxResource;
    hero->Hitpoints = health;
    // Stored before the event goes out, so that a receiver asking GetLastHealth gets the new
    // value.
    s_LastHealth = health;
    CharacterHealthEvent event(health);
    RaiseGameEvent(event);
}

void HeroScript::OnUpdate(float timeStep)
{
    bool spent = false;
    if (Engine::SceneInput::IsMouseButtonPressed(Engine::MouseButton::Left))
        spent = ChargeAttack(timeStep);
    if (Engine::SceneInput::IsMouseButtonPressed(Engine::MouseButton::Right))
        spent = DrainSupport(timeStep);
    UpkeepMana(spent, timeStep);
    // The mana event's receivers may have changed the hero; look again.
    ReportHealth();
}
