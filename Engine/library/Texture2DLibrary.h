#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/renderer/opengl/GlTexture2D.h"

// The named 2-D textures: image textures read from
// "assets/Texture2DLibrary.yaml" and the attachment textures that framebuffers
// register under their names (also before Init, which never clears the
// table). A name it does not hold gives "DefaultTexture", 1 x 1 opaque white.
// A hash map: listings and saved files are not sorted.
class Texture2DLibrary {
public:
    Texture2DLibrary() = delete;

    static void Init();
    static void Deserialize(const std::string& path);
    // "Texture", "Path" and "Specification" are required; every key of
    // "Specification" is optional.
    // An entry that lacks a required key, or holds a value of the wrong type,
    // throws a YAML error that names it, which Deserialize reports with the
    // file and line before it skips the entry.
    static std::shared_ptr<Engine::OpenGL::GlTexture2D> DeserializeTexture(const YAML::Node& entry);

    static std::shared_ptr<Engine::OpenGL::GlTexture2D> Get(const std::string& name);
    static std::vector<std::string> GetNames();
    // Stores the texture under its own name, replacing an entry of that name.
    static void Add(const std::shared_ptr<Engine::OpenGL::GlTexture2D>& texture);
    // Reads the image with the default sampling parameters and stores it.
    static std::shared_ptr<Engine::OpenGL::GlTexture2D> Load(const std::string& name, const std::string& path);
    static void Remove(const std::string& name);
    static void Rename(std::string oldName, std::string newName);

    // Textures made from a spec (render targets) are not written.
    // Return whether the file was written; a failed save leaves it as it was,
    // and `reason` (when given) says why in a few words.
    static bool Save(const std::string& path, std::string* reason = nullptr);
    static bool Serialize(const std::string& path, std::string* reason = nullptr);
    static void SerializeTexture(YAML::Emitter& out, std::shared_ptr<Engine::OpenGL::GlTexture2D> texture);

    // Lets go of every entry and the default while the OpenGL context exists.
    // Until the next Init a name not held then gives null, as before Init.
    static void Clear();

    static std::unordered_map<std::string, std::shared_ptr<Engine::OpenGL::GlTexture2D>> s_Textures;
    static std::shared_ptr<Engine::OpenGL::GlTexture2D> s_DefaultTexture;
};
