// Reading "config.yaml": whatever it holds, the values given to the window
// are in range and the display values are finite.
#include <cmath>

#include "Engine/core/ApplicationConfig.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Engine::ApplicationConfig config(Fuzz::WriteInput(data, size, ".yaml"));
    if (config.Width < 1 || config.Width > Engine::ApplicationConfig::MaxWindowSize || config.Height < 1 ||
        config.Height > Engine::ApplicationConfig::MaxWindowSize)
        __builtin_trap();
    if (!std::isfinite(config.Brightness) || !std::isfinite(config.Brightness2D) || !std::isfinite(config.Exposure))
        __builtin_trap();
    return 0;
}
