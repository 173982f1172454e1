/*
 * Keeps one looping sound alive in m_SoundHandle and shapes it each update from the character
 * controller's flags, changing volume and speed instead of restarting it. OnCreate and OnUpdate
 * both start it through StartLoop, and OnDestroy releases it.
 */
#include "scripts/WalkingSoundScript.h"

#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/scene/Components.h"
#include "components/GameComponents.h"

using Engine::Component::Physics::CharacterControllerComponent;

namespace {

struct Footsteps {
    float Volume;
    float Speed;
};

} // namespace

bool WalkingSoundScript::StartLoop()
{
    const auto* walking = m_Entity.TryGetComponent<WalkingSoundComponent>();
    if (!walking || walking->Sound.empty())
        return false;
    if (const auto source = SoundLibrary::PlayableSource(walking->Sound))
        m_SoundHandle = source->Play2D(true, false, true);
    // True says only that a sound is named: without a playable source the handle is still empty,
    // which is why OnUpdate tests the handle itself.
    return true;
}

void WalkingSoundScript::OnCreate()
{
    // Runs silently until the character moves.
    if (StartLoop())
        m_SoundHandle.SetVolume(0.0f);
}

void WalkingSoundScript::OnDestroy()
{
    if (!m_SoundHandle)
        return;
    m_SoundHandle.Stop();
    m_SoundHandle.Drop();
}

void WalkingSoundScript::OnUpdate(float)
{
    const auto* walking = m_Entity.TryGetComponent<WalkingSoundComponent>();
    const auto* controller = m_Entity.TryGetComponent<CharacterControllerComponent>();
    if (!walking || walking->Sound.empty() || !controller)
        return;
    // Tries again when the loop could not start earlier; its volume is then set further down in
    // this same update.
    if (!m_SoundHandle)
        StartLoop();
    if (!m_SoundHandle)
        return;

    if (controller->Jumping || !controller->Moving) {
        m_SoundHandle.SetVolume(0.0f);
        return;
    }
    // Walking is the default, and running wins when the controller is both running and crouching.
    Footsteps steps{0.2f, 1.0f};
    if (controller->Running)
        steps = {0.3f, 1.5f};
    else if (controller->Crouching)
        steps = {0.1f, 0.5f};
    m_SoundHandle.SetVolume(steps.Volume);
    m_SoundHandle.SetPlaybackSpeed(steps.Speed);
}
