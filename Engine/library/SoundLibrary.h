#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/audio/SoundSource.h"

// The named sound sources, read once from "assets/SoundLibrary.yaml"; a name
// it does not hold gives "DefaultSound". Read-only at run time.
class SoundLibrary {
public:
    SoundLibrary() = delete;

    static void Init();
    static void Deserialize(const std::string& path);
    // "SoundSource" and "Path" are required, "Volume" is optional.
    // An entry that lacks a required key, or holds a value of the wrong type,
    // throws a YAML error that names it, which Deserialize reports with the
    // file and line before it skips the entry.
    static std::shared_ptr<Engine::Audio::SoundSource> DeserializeSoundSource(const YAML::Node& entry);

    static std::shared_ptr<Engine::Audio::SoundSource> Get(const std::string& name);
    // What a sound of this name plays, as every sound component and script
    // sees it: nothing for an empty name, otherwise Get's source.
    static std::shared_ptr<Engine::Audio::SoundSource> PlayableSource(const std::string& name);
    static std::vector<std::string> GetNames();
    // Stores the source under its own name; a null source is ignored.
    static void Add(const std::shared_ptr<Engine::Audio::SoundSource>& source);

    // Lets go of every entry and the default, so that no source outlives the
    // sound device. Called by the application before it shuts the device down.
    // Until the next Init a name not held then gives null, as before Init.
    static void Clear();

    static std::map<std::string, std::shared_ptr<Engine::Audio::SoundSource>> s_Sounds;
    static std::shared_ptr<Engine::Audio::SoundSource> s_DefaultSound;
};
