#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/renderer/Material.h"
#include "Engine/renderer/MaterialProperties.h"

// The named materials, read from "assets/MaterialLibrary.yaml"; a name it
// does not hold gives "DefaultMaterial" (shader "DefaultShader", ambient 1,
// diffuse 0.8, specular 0.5, shininess 1, no textures).
class MaterialLibrary {
public:
    MaterialLibrary() = delete;

    static void Init();
    static void Deserialize(const std::string& path);
    // "Material", "Shader", "Ambient", "Diffuse", "Specular" and "Shininess"
    // are required, "Textures" is optional.
    // An entry that lacks a required key, or holds a value of the wrong type,
    // throws a YAML error that names it, which Deserialize reports with the
    // file and line before it skips the entry.
    static std::shared_ptr<Engine::MaterialProperties> DeserializeMaterial(const YAML::Node& entry);

    // Warns once of every shader and texture a material names that the shader
    // and texture libraries do not hold (binding it then quietly uses their
    // defaults), naming the file the material was read from. Called once all
    // of them are filled: framebuffers such as the shadow map's register
    // their textures only after the libraries are read.
    static void ReportNamesNotHeld();

    static std::shared_ptr<Engine::Material> Get(const std::string& name);
    static std::vector<std::string> GetNames();
    // Makes the material and stores it under its name, replacing an entry of
    // that name.
    static std::shared_ptr<Engine::Material> Add(const Engine::MaterialProperties& properties);
    // A material of the default values under the name.
    static std::shared_ptr<Engine::Material> Create(const std::string& name);
    static void Remove(const std::string& name);
    static void Rename(std::string oldName, std::string newName);

    // Return whether the file was written; a failed save leaves it as it was,
    // and `reason` (when given) says why in a few words.
    static bool Save(const std::string& path, std::string* reason = nullptr);
    static bool Serialize(const std::string& path, std::string* reason = nullptr);
    static void SerializeMaterial(YAML::Emitter& out, std::shared_ptr<Engine::Material> material);

    // Lets go of every entry and the default while the OpenGL context exists.
    // Until the next Init a name not held then gives null, as before Init.
    static void Clear();

    static Engine::MaterialProperties DefaultProperties(const std::string& name);

    static std::map<std::string, std::shared_ptr<Engine::Material>> s_Materials;
    static std::shared_ptr<Engine::Material> s_DefaultMaterial;
};
