// Under libFuzzer the OBJ and MTL harnesses carry tinyobjloader's reader itself, built
// with the fuzzer's coverage, so that the fuzzer is guided through the
// reader's branches: Debian's libtinyobjloader is built without it. These
// definitions take the place of the shared library's in that program.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Weverything"
#endif
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
