// The texture2d library file reader. Entries accumulate in the library, so it is
// cleared after each input.
#include "Engine/library/Texture2DLibrary.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    Fuzz::StartGl();

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Texture2DLibrary::Deserialize(Fuzz::WriteInput(data, size, ".yaml"));
    Texture2DLibrary::Clear();
    return 0;
}
