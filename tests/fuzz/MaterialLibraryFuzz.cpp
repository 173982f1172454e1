// The material library file reader. Entries accumulate in the library, so it is
// cleared after each input.
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    Fuzz::StartGl();
    // Materials name shaders and textures: the shipped ones are there to be found.
    Texture2DLibrary::Init();
    ShaderLibrary::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MaterialLibrary::Deserialize(Fuzz::WriteInput(data, size, ".yaml"));
    MaterialLibrary::Clear();
    return 0;
}
