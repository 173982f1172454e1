#pragma once

#include <string>

#include <glm/vec3.hpp>

// The scripts' one-shot sounds, by sound-library name. An unknown name plays
// the library's default sound, as every sound component does; an empty name
// or a library without sources plays nothing.

// The volume the named source starts at (the default source's for an unknown
// name; 1 when the library has nothing to give).
float DefaultVolumeOf(const std::string& name);
// Fire and forget: not looped, not tracked.
void PlaySoundOnce(const std::string& name);
void PlaySoundOnceAt(const std::string& name, const glm::vec3& position);
