#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <stb_truetype.h>

#include "RgbaCanvas.h"

// Text set in a TrueType font of the machine (the Open Sans family that
// tools/setup.sh installs), anti-aliased by stb_truetype. Only printable ASCII
// is drawn. Throws when the font file is missing or unreadable, so that a
// picture is never written with its text left out.
class FontText {
public:
    explicit FontText(const std::filesystem::path& fontFile);

    // Width in pixels of text set at the given pixel height.
    float Width(const std::string& text, float pixelHeight) const;
    // Distance from the baseline to the top of the tallest glyphs.
    float Ascent(float pixelHeight) const;
    // Height of a capital letter (the H) above the baseline.
    float CapHeight(float pixelHeight) const;

    // Draws text with its left end at x and its baseline at y (canvas rows,
    // top = 0); returns the x after the last glyph.
    float Draw(RgbaCanvas& canvas, const std::string& text, float x, float baseline, float pixelHeight,
               RgbaCanvas::Color color) const;

    static std::filesystem::path OpenSans(const char* style);

private:
    std::vector<unsigned char> m_Data;
    stbtt_fontinfo m_Font{};
};
