#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/audio/Sound.h"
#include "Engine/audio/SoundSourceId.h"

namespace Engine::Audio {

// The open OpenAL device with its context, the decoded files and the voices
// (OpenAL sources) that play them. Owned by SoundEngine; only the audio
// folder's sources use this class.
class SoundDevice {
public:
    // The system's default output; null when none can be opened.
    static std::unique_ptr<SoundDevice> OpenDefault();
    // A device that mixes into memory on request (float stereo).
    static std::unique_ptr<SoundDevice> OpenLoopback(int sampleRate);
    ~SoundDevice();

    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    void Render(float* interleavedStereo, int frameCount);

    SoundSourceId AcquireSource(const std::string& path);
    void SetDefaultVolume(SoundSourceId id, float volume);
    void ReleaseSource(SoundSourceId id);

    // position null: 2-D.
    Sound Play(SoundSourceId id, const glm::vec3* position, bool looped, bool startPaused, bool track);
    void SetListener(const glm::vec3& position, const glm::vec3& lookDirection);

    void SetVolume(const Sound& sound, float volume);
    void SetPlaybackSpeed(const Sound& sound, float speed);
    void SetPaused(const Sound& sound, bool paused);
    void SetPosition(const Sound& sound, const glm::vec3& position);
    void Stop(const Sound& sound);
    bool IsPlaying(const Sound& sound);
    void Release(const Sound& sound);

private:
    struct Handles;
    explicit SoundDevice(std::unique_ptr<Handles> handles);

    struct SourceFile {
        std::string Path;
        unsigned int Buffer = 0; // 0: the file could not be decoded
        float DefaultVolume = 1.0f;
        int Users = 0;
    };

    struct Voice {
        unsigned int Source = 0;       // OpenAL source name, kept for reuse
        std::uint32_t Generation = 0;  // 0: free
        SoundSourceId File = SoundSourceId::None;
        bool Tracked = false;
        bool Positional = false;
        std::uint64_t StartOrder = 0;
    };

    Voice* Find(const Sound& sound);
    Voice* FreeVoice();
    void ReclaimFinishedVoices();
    void FreeVoiceOf(Voice& voice);

    std::unique_ptr<Handles> m_Handles;
    bool m_CanSpatializeStereo = false;
    std::unordered_map<std::uint32_t, SourceFile> m_Files;
    std::unordered_map<std::string, std::uint32_t> m_FileByPath;
    std::vector<Voice> m_Voices;
    std::uint64_t m_PlayCount = 0;
    bool m_WarnedOutOfVoices = false;
    glm::vec3 m_ListenerForward{0.0f, 0.0f, -1.0f};
};

// The device SoundEngine holds; null without one.
SoundDevice* CurrentSoundDevice();

} // namespace Engine::Audio
