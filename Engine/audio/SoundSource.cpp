/*
 * Ties one use of a sound file in the engine to the lifetime of an object: the constructor obtains
 * the id, the play calls pass it on, and the destructor gives it back.
 */
#include "Engine/audio/SoundSource.h"

#include <utility>

#include "Engine/audio/SoundEngine.h"

namespace Engine::Audio {

SoundSource::SoundSource(std::string name, std::string path, float defaultVolume)
    : m_Name(std::move(name)), m_Path(std::move(path)), m_DefaultVolume(defaultVolume)
{
    // Reads m_Path because the initializer list has already moved from the path parameter.
    m_Source = SoundEngine::GetSoundSource(m_Path);
    SoundEngine::SetDefaultVolume(m_Source, m_DefaultVolume);
}

SoundSource::~SoundSource()
{
    if (m_Source != SoundSourceId::None) {
        SoundEngine::RemoveSoundSource(m_Source);
        m_Source = SoundSourceId::None;
    }
}

Sound SoundSource::Play2D(bool looped, bool startPaused, bool track) const
{
    return SoundEngine::Play2D(m_Source, looped, startPaused, track);
}

Sound SoundSource::Play3D(const glm::vec3& position, bool looped, bool startPaused, bool track) const
{
    return SoundEngine::Play3D(m_Source, position, looped, startPaused, track);
}

} // namespace Engine::Audio
