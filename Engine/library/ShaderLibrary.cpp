/*
 * Builds shader programs from GLSL files, keeps them by name and saves their names and paths as
 * YAML. An entry from the list goes through DeserializeShader into the table, while Load does the
 * same for a single file at run time. Both, and Reload, end with ApplyBrightness, since a newly
 * built program does not have that value yet. Building and setting the uniform need a current
 * OpenGL context.
 */
#include "Engine/library/ShaderLibrary.h"

#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/library/AssetTable.h"
#include "Engine/library/LibraryEntry.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/renderer/Renderer.h"

using Engine::OpenGL::GlShader;

std::map<std::string, std::shared_ptr<GlShader>> ShaderLibrary::s_Shaders;
std::shared_ptr<GlShader> ShaderLibrary::s_DefaultShader;

void ShaderLibrary::Init()
{
    // Built ahead of the list and kept out of the table, so it serves as the fallback without
    // being listed or saved.
    s_DefaultShader = std::make_shared<GlShader>("DefaultShader", "assets/shaders/DefaultShader.glsl", true);
    Deserialize("assets/ShaderLibrary.yaml");
}

void ShaderLibrary::Deserialize(const std::string& path)
{
    Engine::LibraryFile::Read("ShaderLibrary", path, "Shaders", "Shader",
                              [](const YAML::Node& entry, Engine::LibraryFile::IgnoredKeys& ignored) {
                                  ignored.Note(Engine::UnknownKeys(entry, {"Shader", "Path"}));
                                  auto shader = DeserializeShader(entry);
                                  // Reached only when the entry was read without an exception; the
                                  // key comes from the shader itself, so the two names agree.
                                  Engine::AssetTable::Put(s_Shaders, shader->GetName(), shader);
                              });
}

std::shared_ptr<GlShader> ShaderLibrary::DeserializeShader(const YAML::Node& entry)
{
    Engine::LibraryEntry::Require(entry, {"Shader", "Path"});
    const auto name = Engine::LibraryEntry::Get<std::string>(entry, "Shader");
    const auto path = Engine::LibraryEntry::Get<std::string>(entry, "Path");
    // Stays alive through the build below, which ties the path to this entry while the GLSL file
    // is read.
    const Engine::StartupReport::EntryFile file(path, "the shader \"" + name + "\"");
    auto shader = std::make_shared<GlShader>(name, path, true);
    ApplyBrightness(*shader);
    return shader;
}

std::shared_ptr<GlShader> ShaderLibrary::Get(const std::string& name)
{
    return Engine::AssetTable::Get(s_Shaders, name, s_DefaultShader);
}

std::vector<std::string> ShaderLibrary::GetNames()
{
    return Engine::AssetTable::GetNames(s_Shaders);
}

// Stores the shader even when its build failed; ApplyBrightness merely skips it then, and Reload
// can build it again later.
std::shared_ptr<GlShader> ShaderLibrary::Load(const std::string& name, const std::string& path)
{
    auto shader = std::make_shared<GlShader>(name, path, true);
    ApplyBrightness(*shader);
    Engine::AssetTable::Put(s_Shaders, shader->GetName(), shader);
    return shader;
}

void ShaderLibrary::Reload(const std::shared_ptr<GlShader>& shader)
{
    if (!shader)
        return;
    // Rebuilds inside the same object, so whoever holds this pointer sees the new program without
    // another lookup. Uniform values set on the old program do not carry over, hence the call that
    // follows.
    shader->Reload(true);
    ApplyBrightness(*shader);
}

void ShaderLibrary::Remove(const std::string& name)
{
    Engine::AssetTable::Remove(s_Shaders, name);
}

void ShaderLibrary::Rename(std::string oldName, std::string newName)
{
    // Key and inner name change together, because SerializeShader saves the inner one.
    Engine::AssetTable::Rename(s_Shaders, oldName, newName,
                               [](GlShader& shader, const std::string& name) { shader.GetName() = name; });
}

bool ShaderLibrary::Save(const std::string& path, std::string* reason)
{
    return Serialize(path, reason);
}

bool ShaderLibrary::Serialize(const std::string& path, std::string* reason)
{
    return Engine::LibraryFile::WriteTable("ShaderLibrary", path, "Shaders", s_Shaders, &SerializeShader, reason);
}

void ShaderLibrary::SerializeShader(YAML::Emitter& out, std::shared_ptr<GlShader> shader)
{
    // Only name and path are saved; the program is built anew from the path on the next read.
    out << YAML::BeginMap;
    out << YAML::Key << "Shader" << YAML::Value << shader->GetName();
    out << YAML::Key << "Path" << YAML::Value << shader->GetFilepath();
    out << YAML::EndMap;
}

void ShaderLibrary::Clear()
{
    Engine::AssetTable::Clear(s_Shaders, s_DefaultShader);
}

// Leaves the shader bound; the one bound before is not restored, so a caller in the middle of
// drawing must bind its own again.
void ShaderLibrary::ApplyBrightness(GlShader& shader)
{
    // A shader that failed to build has no program to take the value.
    if (shader.GetRendererID() == 0)
        return;
    shader.Bind();
    shader.SetFloat("u_Brightness", Engine::Renderer::GetBrightness());
}
