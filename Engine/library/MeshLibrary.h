#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/renderer/Mesh.h"

// The named meshes, read from "assets/MeshLibrary.yaml" and loaded whole when
// they enter; a name it does not hold gives "DefaultCube"
// ("assets/objects/cube.obj").
class MeshLibrary {
public:
    MeshLibrary() = delete;

    static void Init();
    static void Deserialize(const std::string& path);
    // "Mesh", "Path" and "TangentSpace" are required.
    // An entry that lacks a required key, or holds a value of the wrong type,
    // throws a YAML error that names it, which Deserialize reports with the
    // file and line before it skips the entry.
    static std::shared_ptr<Engine::Mesh> DeserializeMesh(const YAML::Node& entry);

    static std::shared_ptr<Engine::Mesh> Get(const std::string& name);
    static std::vector<std::string> GetNames();
    // Stores the mesh under its own name, replacing an entry of that name.
    static void Add(const std::shared_ptr<Engine::Mesh>& mesh);
    // Reads the OBJ file (without tangent space) and stores the mesh.
    static std::shared_ptr<Engine::Mesh> Load(const std::string& name, const std::string& path);
    static void Remove(const std::string& name);
    static void Rename(std::string oldName, std::string newName);

    // Return whether the file was written; a failed save leaves it as it was,
    // and `reason` (when given) says why in a few words.
    static bool Save(const std::string& path, std::string* reason = nullptr);
    static bool Serialize(const std::string& path, std::string* reason = nullptr);
    static void SerializeMesh(YAML::Emitter& out, std::shared_ptr<Engine::Mesh> mesh);

    // Lets go of every entry and the default while the OpenGL context and the
    // physics exist.
    // Until the next Init a name not held then gives null, as before Init.
    static void Clear();

    static std::map<std::string, std::shared_ptr<Engine::Mesh>> s_Meshes;
    static std::shared_ptr<Engine::Mesh> s_DefaultMesh;
};
