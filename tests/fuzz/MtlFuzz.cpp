// The MTL files an OBJ names, read through the OBJ reader as the game reads
// them: each input is the material file beside an OBJ of one triangle that
// names it and uses a material from it.
#include <filesystem>
#include <string>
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
    // The scratch path is reused for the OBJ, so the MTL's name is kept first.
    const std::string mtlName = std::filesystem::path(Fuzz::WriteInput(data, size, ".mtl")).filename().string();
    const std::string obj = "mtllib " + mtlName + "\nusemtl Material\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::string& objPath =
        Fuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(obj.data()), obj.size(), ".obj");
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> texCoords;
    std::vector<Engine::MeshShape> shapes;
    Engine::ObjectLoader::Load(objPath, positions, normals, texCoords, shapes);
    return 0;
}
