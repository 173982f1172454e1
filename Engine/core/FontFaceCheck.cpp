#include "Engine/core/FontFaceCheck.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <imgui_freetype.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_SYSTEM_H

namespace Engine {

namespace {

// FreeType's own words for its error codes. Its FT_Error_String is left out
// of Debian's build, so the table is made from FreeType's list of errors, as
// its header describes for this use.
struct ErrorText {
    int Code;
    const char* Text;
};

#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const ErrorText s_ErrorTexts[] =
#include FT_ERRORS_H

std::string Words(FT_Error error)
{
    const int code = FT_ERROR_BASE(error);
    for (const ErrorText& entry : s_ErrorTexts)
        if (entry.Text && entry.Code == code)
            return entry.Text;
    return fmt::format("error {}", code);
}

// The builder makes its FreeType library as here: its own memory functions
// and the default modules, without the FREETYPE_PROPERTIES of the
// environment that FT_Init_FreeType would read. So this library loads glyphs
// as the builder's will.
void* Allocate(FT_Memory, long size)
{
    return std::malloc(static_cast<std::size_t>(size));
}

void Free(FT_Memory, void* block)
{
    std::free(block);
}

void* Reallocate(FT_Memory, long, long size, void* block)
{
    return std::realloc(block, static_cast<std::size_t>(size));
}

class Library {
public:
    Library()
    {
        m_Memory.alloc = &Allocate;
        m_Memory.free = &Free;
        m_Memory.realloc = &Reallocate;
        m_Error = FT_New_Library(&m_Memory, &m_Library);
        if (!m_Error)
            FT_Add_Default_Modules(m_Library);
    }
    ~Library()
    {
        if (!m_Error)
            FT_Done_Library(m_Library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Error Error() const { return m_Error; }
    FT_Library Get() const { return m_Library; }

private:
    FT_MemoryRec_ m_Memory{};
    FT_Library m_Library = nullptr;
    FT_Error m_Error = 0;
};

class Face {
public:
    Face(FT_Library library, const std::vector<unsigned char>& bytes)
    {
        m_Error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &m_Face);
    }
    ~Face()
    {
        if (!m_Error)
            FT_Done_Face(m_Face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Error Error() const { return m_Error; }
    FT_Face Get() const { return m_Face; }

private:
    FT_Face m_Face = nullptr;
    FT_Error m_Error = 0;
};

// The load flags and render mode the builder derives from its flags.
struct Loading {
    FT_Int32 LoadFlags = 0;
    FT_Render_Mode RenderMode = FT_RENDER_MODE_NORMAL;
    bool Bold = false;
    bool Oblique = false;
    bool Bitmaps = false;
};

Loading LoadingFor(unsigned int flags)
{
    Loading loading;
    loading.Bitmaps = flags & ImGuiFreeTypeBuilderFlags_Bitmap;
    if (!loading.Bitmaps)
        loading.LoadFlags |= FT_LOAD_NO_BITMAP;
    if (flags & ImGuiFreeTypeBuilderFlags_NoHinting)
        loading.LoadFlags |= FT_LOAD_NO_HINTING;
    if (flags & ImGuiFreeTypeBuilderFlags_NoAutoHint)
        loading.LoadFlags |= FT_LOAD_NO_AUTOHINT;
    if (flags & ImGuiFreeTypeBuilderFlags_ForceAutoHint)
        loading.LoadFlags |= FT_LOAD_FORCE_AUTOHINT;
    if (flags & ImGuiFreeTypeBuilderFlags_LightHinting)
        loading.LoadFlags |= FT_LOAD_TARGET_LIGHT;
    else if (flags & ImGuiFreeTypeBuilderFlags_MonoHinting)
        loading.LoadFlags |= FT_LOAD_TARGET_MONO;
    else
        loading.LoadFlags |= FT_LOAD_TARGET_NORMAL;
    if (flags & ImGuiFreeTypeBuilderFlags_Monochrome)
        loading.RenderMode = FT_RENDER_MODE_MONO;
    if (flags & ImGuiFreeTypeBuilderFlags_LoadColor)
        loading.LoadFlags |= FT_LOAD_COLOR;
    loading.Bold = flags & ImGuiFreeTypeBuilderFlags_Bold;
    loading.Oblique = flags & ImGuiFreeTypeBuilderFlags_Oblique;
    return loading;
}

// "U+0020 to U+00FF": the characters of ImGui's ranges.
std::string RangesText(const ImWchar* ranges)
{
    std::string text;
    for (const ImWchar* range = ranges; range[0] && range[1]; range += 2)
        text += fmt::format("{}U+{:04X} to U+{:04X}", text.empty() ? "" : ", ", static_cast<unsigned>(range[0]),
                            static_cast<unsigned>(range[1]));
    return text;
}

// Each glyph the builder will ask for: loaded and rendered as it will, and
// no larger than the atlas takes. "" when every one passes.
std::string GlyphsProblem(FT_Face face, float pixels, const ImWchar* ranges, const Loading& loading)
{
    const int largest = static_cast<int>(std::ceil(pixels)) * LargestGlyphInFontSizes;
    int drawn = 0, inked = 0;
    for (const ImWchar* range = ranges; range[0] && range[1]; range += 2) {
        for (unsigned int character = range[0]; character <= range[1]; ++character) {
            const FT_UInt glyph = FT_Get_Char_Index(face, character);
            if (glyph == 0)
                continue;
            const std::string subject = fmt::format("the glyph for U+{:04X} (glyph {})", character, glyph);
            if (const FT_Error error = FT_Load_Glyph(face, glyph, loading.LoadFlags))
                return fmt::format("FreeType cannot load {} at {} px: {}", subject, pixels, Words(error));
            FT_GlyphSlot slot = face->glyph;
            if (slot->format != FT_GLYPH_FORMAT_OUTLINE && slot->format != FT_GLYPH_FORMAT_BITMAP)
                return fmt::format("{} is neither an outline nor a bitmap", subject);
            if (loading.Bold)
                FT_GlyphSlot_Embolden(slot);
            if (loading.Oblique)
                FT_GlyphSlot_Oblique(slot);
            if (const FT_Error error = FT_Render_Glyph(slot, loading.RenderMode))
                return fmt::format("FreeType cannot draw {} at {} px: {}", subject, pixels, Words(error));
            const unsigned int width = slot->bitmap.width, height = slot->bitmap.rows;
            if (width > static_cast<unsigned int>(largest) || height > static_cast<unsigned int>(largest))
                return fmt::format("{} is {} x {} pixels at {} px, more than {} times the size it is drawn at",
                                   subject, width, height, pixels, LargestGlyphInFontSizes);
            ++drawn;
            if (width > 0 && height > 0)
                ++inked;
        }
    }
    if (drawn == 0)
        return fmt::format("it has none of the characters the interface draws ({})", RangesText(ranges));
    // FreeType reads a font without outlines as one of blank glyphs; the
    // builder would too, and the interface would show no text.
    if (inked == 0)
        return fmt::format("every glyph it has for the characters the interface draws is blank at {} px", pixels);
    return "";
}

} // namespace

std::string FontFaceProblem(const std::vector<unsigned char>& bytes, float pixels, const ImWchar* ranges,
                            unsigned int builderFlags)
{
    // FreeType would call an empty file one of an unknown format.
    if (bytes.empty())
        return "it is empty";
    const Library library;
    if (library.Error())
        return "FreeType cannot start: " + Words(library.Error());
    const Face face(library.Get(), bytes);
    if (face.Error())
        return "FreeType cannot open it: " + Words(face.Error());
    if (FT_Select_Charmap(face.Get(), FT_ENCODING_UNICODE) != 0)
        return "FreeType finds no Unicode character map in it";

    // As the builder sizes it: the pixel size is the height from the
    // descent to the ascent, or the nominal size for bitmap fonts.
    const Loading loading = LoadingFor(builderFlags);
    FT_Size_RequestRec request{};
    request.type = loading.Bitmaps ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(static_cast<unsigned int>(pixels)) * 64;
    if (const FT_Error error = FT_Request_Size(face.Get(), &request))
        return fmt::format("FreeType cannot size it to {} px: {}", pixels, Words(error));
    return GlyphsProblem(face.Get(), pixels, ranges, loading);
}

} // namespace Engine
