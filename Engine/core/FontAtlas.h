#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ImFontAtlas;

namespace Engine {

// One font of the interface: its file and the size it is drawn at, in pixels.
struct FontRequest {
    std::string Path;
    float Size;
};

// A font file's bytes as read, or why it could not be read.
struct FontFileBytes {
    std::optional<std::vector<unsigned char>> Bytes;
    std::string Problem;
};

// Reads a font file; called once for each file, however many sizes ask for it.
using FontFileReader = std::function<FontFileBytes(const std::string& path)>;

// Sets the atlas to be built by ImGui's FreeType builder and adds one font
// for each request, in order, so that font i of the atlas is request i. A
// font file that cannot be read, or whose font FreeType cannot give the
// atlas every glyph of (FontFaceProblem), becomes ImGui's built-in font at
// the same size, with a warning naming the file and why, and the start-up
// report lists it. So the atlas can always be built.
void AddFonts(ImFontAtlas& atlas, std::span<const FontRequest> fonts, const FontFileReader& read);

} // namespace Engine
