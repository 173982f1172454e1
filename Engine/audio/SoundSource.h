#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "Engine/audio/Sound.h"
#include "Engine/audio/SoundSourceId.h"

namespace Engine::Audio {

// A named sound file with the volume its plays start at. Made by the sound
// library; several sources may name one file, which the sound engine then
// decodes once and shares.
class SoundSource {
public:
    SoundSource(std::string name, std::string path, float defaultVolume);
    ~SoundSource();

    // Each source holds one reference to its file in the sound engine.
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    Sound Play2D(bool looped, bool startPaused, bool track) const;
    Sound Play3D(const glm::vec3& position, bool looped, bool startPaused, bool track) const;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    float GetDefaultVolume() const { return m_DefaultVolume; }

private:
    std::string m_Name;
    std::string m_Path;
    float m_DefaultVolume;
    SoundSourceId m_Source = SoundSourceId::None;
};

} // namespace Engine::Audio
