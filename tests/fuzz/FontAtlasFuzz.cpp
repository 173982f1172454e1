// The interface's fonts: whatever the bytes of a font file are, the font is
// either refused and replaced by ImGui's own, or ImGui's atlas is built from
// it, by FreeType, at both sizes the interface uses, and has glyphs to draw.
// The harness goes through the game's own entry (AddFonts), so the FreeType
// check and the build are driven together: the builder stops on an
// assertion for a font the check lets through that it cannot finish.
// FreeType and the builder come from Debian without the fuzzer's coverage.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <imgui.h>

#include "Engine/core/FontAtlas.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Engine::FontRequest fonts[] = {{"input", 18.0f}, {"input", 24.0f}};
    ImFontAtlas atlas;
    Engine::AddFonts(atlas, fonts, [&](const std::string&) {
        return Engine::FontFileBytes{std::vector<unsigned char>(data, data + size), ""};
    });
    if (!atlas.Build()) {
        std::fprintf(stderr, "the atlas could not be built\n");
        std::abort();
    }
    for (const ImFont* font : atlas.Fonts) {
        if (font->Glyphs.empty() || !font->IsLoaded()) {
            std::fprintf(stderr, "the atlas holds a font without glyphs\n");
            std::abort();
        }
    }
    return 0;
}
