#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/renderer/opengl/GlShader.h"

// The named shader programs that materials use, read from
// "assets/ShaderLibrary.yaml"; a name it does not hold gives "DefaultShader".
// Every shader the library builds (from the file, by Load or by Reload) gets
// the renderer's brightness (Renderer::SetBrightness) in "u_Brightness".
class ShaderLibrary {
public:
    ShaderLibrary() = delete;

    static void Init();
    static void Deserialize(const std::string& path);
    // "Shader" and "Path" are required.
    // An entry that lacks a required key, or holds a value of the wrong type,
    // throws a YAML error that names it, which Deserialize reports with the
    // file and line before it skips the entry.
    static std::shared_ptr<Engine::OpenGL::GlShader> DeserializeShader(const YAML::Node& entry);

    static std::shared_ptr<Engine::OpenGL::GlShader> Get(const std::string& name);
    static std::vector<std::string> GetNames();
    // Builds the shader from its GLSL file and stores it under the name,
    // replacing an entry of that name.
    static std::shared_ptr<Engine::OpenGL::GlShader> Load(const std::string& name, const std::string& path);
    // Rebuilds the shader from its (possibly changed) path and gives it the
    // brightness again; the editor reloads shaders through here.
    static void Reload(const std::shared_ptr<Engine::OpenGL::GlShader>& shader);
    static void Remove(const std::string& name);
    static void Rename(std::string oldName, std::string newName);

    // Return whether the file was written; a failed save leaves it as it was,
    // and `reason` (when given) says why in a few words.
    static bool Save(const std::string& path, std::string* reason = nullptr);
    static bool Serialize(const std::string& path, std::string* reason = nullptr);
    static void SerializeShader(YAML::Emitter& out, std::shared_ptr<Engine::OpenGL::GlShader> shader);

    // Lets go of every entry and the default while the OpenGL context exists.
    // Until the next Init a name not held then gives null, as before Init.
    static void Clear();

    static std::map<std::string, std::shared_ptr<Engine::OpenGL::GlShader>> s_Shaders;
    static std::shared_ptr<Engine::OpenGL::GlShader> s_DefaultShader;

private:
    static void ApplyBrightness(Engine::OpenGL::GlShader& shader);
};
