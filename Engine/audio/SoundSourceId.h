#pragma once

#include <cstdint>

namespace Engine::Audio {

// The sound engine's key for one decoded sound file. Ids are never reused in a
// run, so an id kept past its file's removal (or past shut-down) is simply
// unknown to the engine and ignored.
enum class SoundSourceId : std::uint32_t { None = 0 };

} // namespace Engine::Audio
