// The mesh library file reader. Entries accumulate in the library, so it is
// cleared after each input.
#include "Engine/library/MeshLibrary.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    Fuzz::StartGl();

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MeshLibrary::Deserialize(Fuzz::WriteInput(data, size, ".yaml"));
    MeshLibrary::Clear();
    return 0;
}
