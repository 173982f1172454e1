#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine::Audio {

class SoundDevice;

// A handle to one playing sound, as returned by a tracked (or start-paused)
// play. It is a small value: null by default, and every operation on a null,
// released or outdated handle (its sound was removed, or the sound engine shut
// down) does nothing, so holders never need to know whether a device exists.
//
// The holder ends its use with Stop (if the sound should end now) and then
// Drop. A sound dropped while still playing plays on to its end (a looped one
// to the end of its current pass) and its voice is then reclaimed; a dropped
// paused sound is stopped. Copies refer to the same sound; Drop on any copy
// releases it for all of them.
class Sound {
public:
    Sound() = default;

    explicit operator bool() const { return m_Generation != 0; }
    bool operator==(const Sound&) const = default;

    // 0 (silent) to 1; the sound's source decides the starting volume.
    void SetVolume(float volume) const;
    // Speed and pitch together: 1 is the recorded speed, 2 an octave higher
    // and twice as fast.
    void SetPlaybackSpeed(float speed) const;
    // Pausing keeps the place; unpausing a sound started paused starts it.
    // A stopped or finished sound does not start again.
    void SetPaused(bool paused) const;
    void Resume() const { SetPaused(false); }
    // World position of a 3-D sound; a 2-D sound ignores it.
    void SetPosition(const glm::vec3& position) const;
    void Stop() const;
    // True while the sound is audible or waiting paused.
    bool IsPlaying() const;
    // Releases the handle; this object becomes null.
    void Drop();

private:
    friend class SoundDevice;
    Sound(std::uint32_t slot, std::uint32_t generation) : m_Slot(slot), m_Generation(generation) {}

    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace Engine::Audio
