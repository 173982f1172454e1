/*
 * Holds sound sources by name, read from a YAML list, and hands them out to whatever plays them.
 * Entries go from Deserialize through DeserializeSoundSource to Add. Lookups take one of two ways:
 * Get falls back to a default source, while PlayableSource first treats an empty name as silence.
 * There is no saving here.
 */
#include "Engine/library/SoundLibrary.h"

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/library/AssetTable.h"
#include "Engine/library/LibraryEntry.h"
#include "Engine/library/LibraryFile.h"

using Engine::Audio::SoundSource;

std::map<std::string, std::shared_ptr<SoundSource>> SoundLibrary::s_Sounds;
std::shared_ptr<SoundSource> SoundLibrary::s_DefaultSound;

void SoundLibrary::Init()
{
    // The fallback plays at volume 0.05, far below the 1.0 that an entry without "Volume" gets.
    s_DefaultSound = std::make_shared<SoundSource>("DefaultSound", "assets/sounds/lightning-shoot.wav", 0.05f);
    Deserialize("assets/SoundLibrary.yaml");
}

void SoundLibrary::Deserialize(const std::string& path)
{
    Engine::LibraryFile::Read("SoundLibrary", path, "SoundSources", "SoundSource",
                              [](const YAML::Node& entry, Engine::LibraryFile::IgnoredKeys& ignored) {
                                  ignored.Note(Engine::UnknownKeys(entry, {"SoundSource", "Path", "Volume"}));
                                  Add(DeserializeSoundSource(entry));
                              });
}

std::shared_ptr<SoundSource> SoundLibrary::DeserializeSoundSource(const YAML::Node& entry)
{
    Engine::LibraryEntry::Require(entry, {"SoundSource", "Path"});
    auto name = Engine::LibraryEntry::Get<std::string>(entry, "SoundSource");
    auto path = Engine::LibraryEntry::Get<std::string>(entry, "Path");
    const YAML::Node volume = entry["Volume"];
    // Only a missing "Volume" gives 1.0; one that is present but not a number throws and costs the
    // entry.
    const float defaultVolume = volume.IsDefined() ? Engine::LibraryEntry::As<float>(volume, "\"Volume\"") : 1.0f;
    // Written as a negated range test so that NaN, which fails every comparison, is caught too. A
    // volume of 1.5 warns and is still passed on unchanged.
    if (!(defaultVolume >= 0.0f && defaultVolume <= 1.0f))
        ENGINE_WARN("SoundLibrary: the volume {} of \"{}\" is outside 0 to 1; it plays clamped", defaultVolume, name);
    // Must come before the return, which moves name and path away.
    const Engine::StartupReport::EntryFile file(path, "the sound \"" + name + "\"");
    return std::make_shared<SoundSource>(std::move(name), std::move(path), defaultVolume);
}

std::shared_ptr<SoundSource> SoundLibrary::Get(const std::string& name)
{
    return Engine::AssetTable::Get(s_Sounds, name, s_DefaultSound);
}

std::shared_ptr<SoundSource> SoundLibrary::PlayableSource(const std::string& name)
{
    // Get would answer an empty name with the default sound, so a component with no sound chosen
    // would be heard.
    return name.empty() ? nullptr : Get(name);
}

std::vector<std::string> SoundLibrary::GetNames()
{
    return Engine::AssetTable::GetNames(s_Sounds);
}

void SoundLibrary::Add(const std::shared_ptr<SoundSource>& source)
{
    if (source)
        Engine::AssetTable::Put(s_Sounds, source->GetName(), source);
}

// Drops only the library's own references; a source that someone else still holds lives on until
// they let go.
void SoundLibrary::Clear()
{
    Engine::AssetTable::Clear(s_Sounds, s_DefaultSound);
}
