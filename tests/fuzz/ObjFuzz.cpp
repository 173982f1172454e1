// The OBJ reader (with its tangent pass, which indexes what the reader gave).
#include <vector>

#include "Engine/renderer/ObjectLoader.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = Fuzz::WriteInput(data, size, ".obj");
    std::vector<glm::vec3> positions, normals, tangents, bitangents;
    std::vector<glm::vec2> texCoords;
    std::vector<Engine::MeshShape> shapes;
    Engine::ObjectLoader::LoadWithTangents(path, positions, normals, texCoords, tangents, bitangents, shapes);
    return 0;
}
