/*
 * Keeps OpenGL textures by name, both those loaded from image files and those that framebuffers
 * register through a hook. The hook is connected during static initialisation, so Add and Remove
 * may run long before Init. Init makes the fallback texture and reads the YAML list, where each
 * entry supplies a path and sampling settings. Serialize writes the image textures back and passes
 * over those made from a specification alone.
 */
#include "Engine/library/Texture2DLibrary.h"

#include <cstdint>
#include <map>
#include <string_view>

#include <glad/gl.h>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/library/AssetTable.h"
#include "Engine/library/LibraryEntry.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/renderer/TextureLibraryHook.h"

using Engine::TextureSpecification;
using Engine::OpenGL::GlTexture2D;

// Unordered, unlike the tables of the other libraries, which is why Serialize sorts before
// writing.
std::unordered_map<std::string, std::shared_ptr<GlTexture2D>> Texture2DLibrary::s_Textures;
std::shared_ptr<GlTexture2D> Texture2DLibrary::s_DefaultTexture;

namespace {

// Framebuffers are made before the libraries start, so the library takes
// their registrations from static initialisation on.
const bool s_HookConnected = [] {
    // The table is defined above in the same file and so is constructed before this runs; moving
    // it below would let a registration reach a map that does not exist yet.
    Engine::TextureLibraryHook::Connect(&Texture2DLibrary::Add, &Texture2DLibrary::Remove);
    return true;
}();

// The keys of a texture entry, all required, as DeserializeTexture reads them.
constexpr const char* TextureKeys[] = {"Texture", "Path", "Specification"};

} // namespace

void Texture2DLibrary::Init()
{
    // One texel of four 8-bit channels, matching the 4 bytes given to SetData; 255 in each samples
    // as 1.0.
    TextureSpecification spec;
    spec.Width = 1;
    spec.Height = 1;
    spec.InternalFormat = GL_RGBA8;
    spec.DataFormat = GL_RGBA;
    s_DefaultTexture = std::make_shared<GlTexture2D>("DefaultTexture", spec);
    const uint8_t white[4] = {255, 255, 255, 255};
    s_DefaultTexture->SetData(white);

    // Adds to the table without emptying it, so textures registered by framebuffers before Init
    // stay.
    Deserialize("assets/Texture2DLibrary.yaml");
}

void Texture2DLibrary::Deserialize(const std::string& path)
{
    Engine::LibraryFile::Read(
        "Texture2DLibrary", path, "Textures", "Texture",
        [](const YAML::Node& entry, Engine::LibraryFile::IgnoredKeys& ignored) {
            ignored.Note(Engine::UnknownKeys(
                entry, [](std::string_view key) { return Engine::LibraryEntry::Among(TextureKeys, key); }));
            // A key a const entry lacks gives a node that throws when asked its type.
            if (const YAML::Node spec = entry["Specification"]; spec.IsDefined())
                ignored.Note(Engine::UnknownKeys(spec, {"Wrap_S", "Wrap_T", "Border", "Min_Filter", "Mag_Filter",
                                                        "ComparisonMode", "Mipmaps"}),
                             "\"Specification\"");
            // Runs last, so an entry that throws while being read puts nothing in the table.
            Add(DeserializeTexture(entry));
        });
}

std::shared_ptr<GlTexture2D> Texture2DLibrary::DeserializeTexture(const YAML::Node& entry)
{
    Engine::LibraryEntry::Require(entry, TextureKeys);
    const auto name = Engine::LibraryEntry::Get<std::string>(entry, "Texture");
    const auto path = Engine::LibraryEntry::Get<std::string>(entry, "Path");

    // Size and formats come from the image; the file gives sampling only.
    TextureSpecification spec;
    const YAML::Node values = entry["Specification"];
    // The target type is taken from the field, so each setting is converted to what
    // TextureSpecification stores. A missing key leaves the field alone: an entry with only
    // "Wrap_S" changes WrapS and keeps the defaults of the other six.
    auto read = [&values](const char* key, auto& field) {
        const YAML::Node value = values[key];
        if (value.IsDefined())
            field = Engine::LibraryEntry::As<std::remove_reference_t<decltype(field)>>(
                value, std::string("\"") + key + "\" of \"Specification\"");
    };
    // A "Specification" with nothing after it keeps the defaults; a list or a single word is an
    // error.
    if (!values.IsNull()) {
        if (!values.IsMap())
            throw YAML::Exception(values.Mark(), "\"Specification\" is not a map");
        read("Wrap_S", spec.WrapS);
        read("Wrap_T", spec.WrapT);
        read("Border", spec.BorderColor);
        read("Min_Filter", spec.MinFilter);
        read("Mag_Filter", spec.MagFilter);
        read("ComparisonMode", spec.ComparisonMode);
        read("Mipmaps", spec.GenerateMipmaps);
    }
    // Held until the texture below is constructed, so the path is tied to this entry while the
    // image is loaded.
    const Engine::StartupReport::EntryFile file(path, "the texture \"" + name + "\"");
    return std::make_shared<GlTexture2D>(name, spec, path);
}

std::shared_ptr<GlTexture2D> Texture2DLibrary::Get(const std::string& name)
{
    return Engine::AssetTable::Get(s_Textures, name, s_DefaultTexture);
}

std::vector<std::string> Texture2DLibrary::GetNames()
{
    return Engine::AssetTable::GetNames(s_Textures);
}

// Also the entry point for framebuffers, by way of the hook; a null texture is ignored.
void Texture2DLibrary::Add(const std::shared_ptr<GlTexture2D>& texture)
{
    if (texture)
        Engine::AssetTable::Put(s_Textures, texture->GetName(), texture);
}

std::shared_ptr<GlTexture2D> Texture2DLibrary::Load(const std::string& name, const std::string& path)
{
    // No specification is given, so the sampling settings are those the constructor chooses.
    auto texture = std::make_shared<GlTexture2D>(name, path);
    Add(texture);
    return texture;
}

void Texture2DLibrary::Remove(const std::string& name)
{
    Engine::AssetTable::Remove(s_Textures, name);
}

void Texture2DLibrary::Rename(std::string oldName, std::string newName)
{
    // Changes the texture's own name along with the key; SerializeTexture writes the former.
    Engine::AssetTable::Rename(s_Textures, oldName, newName,
                               [](GlTexture2D& texture, const std::string& name) { texture.GetName() = name; });
}

bool Texture2DLibrary::Save(const std::string& path, std::string* reason)
{
    return Serialize(path, reason);
}

bool Texture2DLibrary::Serialize(const std::string& path, std::string* reason)
{
    // The hash table's order changes with the history of its insertions; in
    // name order a library read and saved unchanged gives the same file.
    const std::map<std::string, std::shared_ptr<GlTexture2D>> byName(s_Textures.begin(), s_Textures.end());
    return Engine::LibraryFile::WriteTable("Texture2DLibrary", path, "Textures", byName, &SerializeTexture,
                                           reason);
}

void Texture2DLibrary::SerializeTexture(YAML::Emitter& out, std::shared_ptr<GlTexture2D> texture)
{
    // Such a texture has no image file to be read from again. The test must come before BeginMap,
    // so that nothing at all is emitted for it.
    if (texture->IsFromSpecification())
        return;
    const TextureSpecification& spec = texture->GetSpecification();
    out << YAML::BeginMap;
    out << YAML::Key << "Texture" << YAML::Value << texture->GetName();
    out << YAML::Key << "Path" << YAML::Value << texture->GetPath();
    // The nested keys are the seven that DeserializeTexture reads; one spelled differently would
    // be noted as unknown and its setting lost on the next read.
    out << YAML::Key << "Specification" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "Wrap_S" << YAML::Value << spec.WrapS;
    out << YAML::Key << "Wrap_T" << YAML::Value << spec.WrapT;
    out << YAML::Key << "Border" << YAML::Value << spec.BorderColor;
    out << YAML::Key << "Min_Filter" << YAML::Value << spec.MinFilter;
    out << YAML::Key << "Mag_Filter" << YAML::Value << spec.MagFilter;
    out << YAML::Key << "ComparisonMode" << YAML::Value << spec.ComparisonMode;
    out << YAML::Key << "Mipmaps" << YAML::Value << spec.GenerateMipmaps;
    out << YAML::EndMap;
    out << YAML::EndMap;
}

// Textures registered by framebuffers leave the table as well, and Init does not bring them back,
// since it reads only the file.
void Texture2DLibrary::Clear()
{
    Engine::AssetTable::Clear(s_Textures, s_DefaultTexture);
}
