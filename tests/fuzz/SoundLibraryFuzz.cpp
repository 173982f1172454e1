// The sound library file reader. Entries accumulate in the library, so it is
// cleared after each input.
#include "Engine/library/SoundLibrary.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    // Sound files are decoded only when first played: no device is needed.

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SoundLibrary::Deserialize(Fuzz::WriteInput(data, size, ".yaml"));
    SoundLibrary::Clear();
    return 0;
}
