#pragma once

#include <string>
#include <utility>

#include "Engine/audio/Sound.h"

namespace Engine::Component::Audio {

// SoundHandle is owned: started by the scene's construct handler, stopped and
// dropped by its update and destroy handlers; null while nothing plays. To swap
// the component for another use Entity::ReplaceComponent, which lets the old
// sound go first.
struct Sound2DComponent {
    std::string SoundSource; // sound library name; empty plays nothing
    Engine::Audio::Sound SoundHandle;
    bool Loop = false;
    float Volume = 0.5f;

    Sound2DComponent() = default;
    Sound2DComponent(std::string soundSource, bool loop, float volume)
        : SoundSource(std::move(soundSource)), Loop(loop), Volume(volume)
    {
    }
};

// As the 2-D sound, played at the entity's world position (moved there every
// frame); Paused starts it paused until someone resumes it.
struct Sound3DComponent {
    std::string SoundSource;
    Engine::Audio::Sound SoundHandle;
    bool Loop = false;
    bool Paused = false;
    float Volume = 0.5f;

    Sound3DComponent() = default;
    Sound3DComponent(std::string soundSource, bool loop, bool paused, float volume)
        : SoundSource(std::move(soundSource)), Loop(loop), Paused(paused), Volume(volume)
    {
    }
};

// The audio listener; only the first such entity counts.
struct ListenerComponent {};

} // namespace Engine::Component::Audio
