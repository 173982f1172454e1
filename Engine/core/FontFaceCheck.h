#pragma once

#include <string>
#include <vector>

#include <imgui.h>

namespace Engine {

// Whether ImGui's FreeType font builder (imgui_freetype) can make the atlas's
// glyphs of this font at `pixels` for the characters of `ranges` (ImGui's
// list of first and last characters, ended by 0), with its flags
// `builderFlags` (ImGuiFreeTypeBuilderFlags). The builder stops on an
// assertion rather than fail when a glyph it asks for will not render, when
// a font gives it no glyph at all, or when a glyph is too large to be packed,
// so each font is opened here with FreeType first, sized and loaded as the
// builder will, and every glyph it will ask for is loaded and rendered. A
// glyph that does not load the builder would only leave out; here it refuses
// the whole font, so that the user is told rather than shown missing letters.
//
// Returns why the font cannot be used, in FreeType's words where it gave
// them ("FreeType cannot open it: unknown file format"), or "" when it can.
// TrueType, OpenType of CFF outlines and collections (of which the first
// font is used) all pass; so does any other format FreeType reads.
std::string FontFaceProblem(const std::vector<unsigned char>& bytes, float pixels, const ImWchar* ranges,
                            unsigned int builderFlags);

// No glyph drawn may be wider or higher than this many times the size it is
// drawn at: far beyond any letter, and small enough that every glyph the
// interface asks for fits in the builder's bitmap chunks and in its atlas.
constexpr int LargestGlyphInFontSizes = 4;

} // namespace Engine
