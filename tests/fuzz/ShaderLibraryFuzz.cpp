// The shader library file reader. Entries accumulate in the library, so it is
// cleared after each input.
#include "Engine/library/ShaderLibrary.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    Fuzz::StartGl();

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ShaderLibrary::Deserialize(Fuzz::WriteInput(data, size, ".yaml"));
    ShaderLibrary::Clear();
    return 0;
}
