// The texture reader's image decoding: whatever the bytes are, a picture is
// either refused with a reason or given with as many pixel bytes as its size
// says (each one is read here, so a short buffer is an AddressSanitizer
// report). No OpenGL is needed for the decoding itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/renderer/opengl/ImageFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const Engine::OpenGL::ImageFile image = Engine::OpenGL::ImageFile::Load(Fuzz::WriteInput(data, size), error);
    if (!image.Pixels) {
        if (error.empty()) {
            std::fprintf(stderr, "an image was refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    if (image.Width == 0 || image.Height == 0 || (image.Channels != 3 && image.Channels != 4)) {
        std::fprintf(stderr, "an image of %u x %u with %u channels was accepted\n", image.Width, image.Height,
                     image.Channels);
        std::abort();
    }
    const std::size_t bytes = std::size_t(image.Width) * image.Height * image.Channels;
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        sum += image.Pixels.get()[i];
    // Keeps the loop from being optimised away.
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
