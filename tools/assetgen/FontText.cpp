/*
 * Measures and draws single lines of text through stb_truetype. The constructor loads the whole
 * font file, and the other methods scale its font units to the pixel height they are given. Width
 * and Draw step along the line alike, by advance plus kerning, so a caller can place text by its
 * Width before drawing it.
 */
#include "FontText.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

FontText::FontText(const std::filesystem::path& fontFile)
{
    std::ifstream file(fontFile, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the font " + fontFile.string() + " (tools/setup.sh installs fonts-open-sans)");
    // stb_truetype keeps a pointer to these bytes instead of copying them, so the buffer must stay
    // unchanged for as long as m_Font is used.
    m_Data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (m_Data.empty() || !stbtt_InitFont(&m_Font, m_Data.data(), stbtt_GetFontOffsetForIndex(m_Data.data(), 0)))
        throw std::runtime_error("the font " + fontFile.string() + " is not a TrueType font");
}

std::filesystem::path FontText::OpenSans(const char* style)
{
    return std::filesystem::path("/usr/share/fonts/truetype/open-sans") / (std::string("OpenSans-") + style + ".ttf");
}

float FontText::Ascent(float pixelHeight) const
{
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&m_Font, &ascent, &descent, &lineGap);
    // The scale fits ascent minus descent into pixelHeight, so the ascent alone comes out smaller
    // than pixelHeight.
    return ascent * stbtt_ScaleForPixelHeight(&m_Font, pixelHeight);
}

float FontText::CapHeight(float pixelHeight) const
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in font units with y pointing up from the baseline, so y1 is the top of the H.
    stbtt_GetCodepointBox(&m_Font, 'H', &x0, &y0, &x1, &y1);
    return y1 * stbtt_ScaleForPixelHeight(&m_Font, pixelHeight);
}

float FontText::Width(const std::string& text, float pixelHeight) const
{
    const float scale = stbtt_ScaleForPixelHeight(&m_Font, pixelHeight);
    float x = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&m_Font, text[i], &advance, &bearing);
        x += advance * scale;
        if (i + 1 < text.size())
            x += stbtt_GetCodepointKernAdvance(&m_Font, text[i], text[i + 1]) * scale;
    }
    return x;
}

float FontText::Draw(RgbaCanvas& canvas, const std::string& text, float x, float baseline, float pixelHeight,
                     RgbaCanvas::Color color) const
{
    const float scale = stbtt_ScaleForPixelHeight(&m_Font, pixelHeight);
    // Glyphs start on whole rows so that their stems stay sharp; along the
    // line they keep their fractional positions.
    const int baseRow = static_cast<int>(std::lround(baseline));
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes above 127 could turn negative. The range check runs per
        // character, so glyphs before a rejected one are already on the canvas.
        const int codepoint = static_cast<unsigned char>(text[i]);
        if (codepoint < 32 || codepoint > 126)
            throw std::runtime_error("only printable ASCII can be drawn");
        // At x = 10.3 the glyph is rasterised with a shift of 0.3 and placed from column 10. The
        // box and the bitmap need the same shift, or their sizes would differ.
        const float shift = x - std::floor(x);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&m_Font, codepoint, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int width = x1 - x0, height = y1 - y0;
        // A space has an empty box: nothing is drawn, but x still moves on below.
        if (width > 0 && height > 0) {
            std::vector<unsigned char> coverage(static_cast<size_t>(width) * height);
            stbtt_MakeCodepointBitmapSubpixel(&m_Font, coverage.data(), width, height, width, scale, scale, shift,
                                              0.0f, codepoint);
            const int left = static_cast<int>(std::floor(x)) + x0;
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    canvas.Blend(left + column, baseRow + y0 + row, color,
                                 coverage[static_cast<size_t>(row) * width + column] / 255.0f);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&m_Font, codepoint, &advance, &bearing);
        x += advance * scale;
        if (i + 1 < text.size())
            x += stbtt_GetCodepointKernAdvance(&m_Font, codepoint, static_cast<unsigned char>(text[i + 1])) * scale;
    }
    return x;
}
