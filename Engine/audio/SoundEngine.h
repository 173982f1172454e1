#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "Engine/audio/Sound.h"
#include "Engine/audio/SoundSourceId.h"

namespace Engine {

// The one sound device of the program. Without a device (none present, or
// before Init and after Shutdown) every operation is a harmless no-op that
// returns null ids and null handles: a machine without sound runs the game
// silently.
//
// Each file path is decoded once and shared by every GetSoundSource of that
// path; the path leaves the device when its last user calls RemoveSoundSource.
// Untracked plays are fire-and-forget: their voices are reclaimed when they
// end. World coordinates are the engine's (right-handed, y up).
class SoundEngine {
public:
    static void Init();
    // Opens a loopback device that renders only when asked (RenderLoopback),
    // into memory, as 32-bit float interleaved stereo at the given rate. For
    // tests and offline rendering; returns false when it cannot be made.
    static bool InitLoopback(int sampleRate);
    static void Shutdown();

    // Whether a device is open.
    static bool HasDevice();

    // Mixes the next frameCount stereo frames of a loopback device into
    // 2 * frameCount floats; zeros when there is no loopback device.
    static void RenderLoopback(float* interleavedStereo, int frameCount);

    // The source of a sound file, decoded when first asked for. Each call
    // counts one user, to be ended by one RemoveSoundSource. A file that
    // cannot be decoded logs one warning; its id stays valid but plays nothing.
    static Audio::SoundSourceId GetSoundSource(const std::string& path);
    // Volume (0 to 1) at which later plays of the path start; shared by every
    // user of the path, the last setting wins.
    static void SetDefaultVolume(Audio::SoundSourceId source, float volume);
    // One user of the source is done with it. The last user's removal stops
    // every sound of the path and frees it.
    static void RemoveSoundSource(Audio::SoundSourceId source);

    // Plays relative to the listener, without attenuation. Returns a handle
    // when tracked or started paused (a paused sound is always tracked, or
    // nobody could start it); otherwise null.
    static Audio::Sound Play2D(Audio::SoundSourceId source, bool looped, bool startPaused, bool track);
    // Plays at a world position; heard louder near the listener (inverse
    // distance, full volume within one unit).
    static Audio::Sound Play3D(Audio::SoundSourceId source, const glm::vec3& position, bool looped,
                               bool startPaused, bool track);

    // The listener's place with the direction the scene gives for it (the
    // listener entity's +Z); up is (0, 1, 0).
    static void SetListenerPosition(const glm::vec3& position, const glm::vec3& lookDirection);
};

} // namespace Engine
