// Under libFuzzer the image harness carries stb_image's decoder itself, built
// with the fuzzer's coverage, so that the fuzzer is guided through the
// decoder's branches: Debian's libstb is built without it. These definitions
// take the place of the shared library's in that program.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Weverything"
#endif
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
