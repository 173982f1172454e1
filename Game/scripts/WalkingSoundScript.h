#pragma once

#include "Engine/audio/Sound.h"
#include "Engine/scene/ScriptableEntity.h"

// Footsteps of a character: one looping sound from the script's start to its
// end, silent while the character stands or jumps, and louder and faster when
// it runs than when it walks or crouches.
class WalkingSoundScript : public Engine::ScriptableEntity {
public:
    using Engine::ScriptableEntity::ScriptableEntity;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(float timeStep) override;

    const Engine::Audio::Sound& GetSoundHandle() const { return m_SoundHandle; }

private:
    // Starts the loop when the component names a sound; false otherwise.
    bool StartLoop();

    Engine::Audio::Sound m_SoundHandle;
};
