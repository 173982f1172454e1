#pragma once

#include <filesystem>
#include <vector>

// The asset generator makes the project's procedural assets (images, sounds,
// meshes) under assets/. Each kind of asset lives in its own source file and
// registers itself with a static AssetGenerator object:
//
//     static AssetGenerator s_Cube("cube mesh", [](const std::filesystem::path& assets) { ... });
//
// Output must be deterministic: running the generator twice gives the same bytes.
struct AssetGenerator {
    using Function = void (*)(const std::filesystem::path& assetsRoot);

    AssetGenerator(const char* name, Function function);

    const char* Name;
    Function Generate;

    static std::vector<AssetGenerator*>& All();
};
