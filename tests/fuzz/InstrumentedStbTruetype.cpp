// Under libFuzzer the font harness carries stb_truetype, the font reader of
// ImGui's atlas, built with the fuzzer's coverage and the sanitizers: these
// definitions take the place of the shared library's in that program, so the
// atlas's reads of a font are checked and guide the fuzzer. The rectangle
// packer stays the library's (its header first, so that stb_truetype uses it
// rather than a small one of its own, which ImGui does not expect). Debian's
// library keeps its assertions, so this copy keeps them too, whatever the
// build type: a font the check lets through must not trip one.
#undef NDEBUG
#if defined(__clang__)
#pragma clang diagnostic ignored "-Weverything"
#endif
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
