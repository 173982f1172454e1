// The font check: whatever the bytes are, they are either refused with a
// reason, or ImGui's atlas is built from them at both sizes the interface
// uses and has glyphs to draw. Under libFuzzer the harness carries
// stb_truetype itself, built with the sanitizers and the fuzzer's coverage
// (InstrumentedStbTruetype.cpp), so every read the atlas makes of a font the
// check let through is checked too; Debian's libstb is built without them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <imgui.h>

#include "Engine/core/FontCheck.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ImFontAtlas defaults;
    const ImWchar* ranges = defaults.GetGlyphRangesDefault();
    std::vector<unsigned char> bytes(data, data + size);
    if (!Engine::FontFileProblem(bytes, ranges).empty())
        return 0;

    // As the interface adds its fonts: the atlas keeps copies of its own.
    ImFontAtlas atlas;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    for (const float pixels : {18.0f, 24.0f})
        atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), pixels, &config);
    if (!atlas.Build()) {
        std::fprintf(stderr, "a font was let through that the atlas cannot be built from\n");
        std::abort();
    }
    for (const ImFont* font : atlas.Fonts) {
        if (font->Glyphs.empty()) {
            std::fprintf(stderr, "a font was let through whose atlas holds no glyph\n");
            std::abort();
        }
    }
    return 0;
}
