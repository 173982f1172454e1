#include "Engine/core/FontCheck.h"

#include <cstdint>
#include <set>

#include "Engine/core/FontBytes.h"
#include "Engine/core/FontGlyphs.h"

namespace Engine {

namespace {

using Fonts::FontBytes;
using Fonts::PastTheEnd;
using Fonts::Refuse;

bool IsFontTag(const FontBytes& bytes, std::int64_t at)
{
    static const char* const Tags[] = {"1\0\0\0", "typ1", "OTTO", "\0\1\0\0", "true"};
    for (const char* tag : Tags)
        if (bytes.IsTag(at, tag))
            return true;
    return false;
}

// Where the first font of the file starts: the file itself, or the first
// font of a collection. The atlas takes the first font of a collection.
std::int64_t FontStart(const FontBytes& bytes)
{
    if (bytes.Size() < 4)
        Refuse("it is not a font: it is " + std::to_string(bytes.Size()) + " bytes long");
    if (IsFontTag(bytes, 0))
        return 0;
    if (!bytes.IsTag(0, "ttcf"))
        Refuse("it is not a font: it starts with neither a font's tag nor a font collection's");
    try {
        const std::uint32_t version = bytes.U32(4);
        if (version != 0x00010000 && version != 0x00020000)
            Refuse("it is a font collection of a version the font reader does not know");
        if (static_cast<std::int32_t>(bytes.U32(8)) < 1)
            Refuse("it is a font collection that holds no font");
        return static_cast<std::int32_t>(bytes.U32(12));
    } catch (const PastTheEnd&) {
        Refuse("it is a font collection cut short in its header");
    }
}

// The table directory: which tables the font has and where each lies. The
// reader takes the first table of each name and keeps where it starts (as a
// signed offset, but for the character map).
class TableDirectory {
public:
    TableDirectory(const FontBytes& bytes, std::int64_t fontStart) : m_Bytes(bytes), m_Start(fontStart)
    {
        try {
            m_Count = bytes.U16(fontStart + 4);
        } catch (const PastTheEnd&) {
            Refuse("its table directory reaches past the end of the file");
        }
        if (!bytes.Holds(fontStart + 12, 16 * std::int64_t(m_Count)))
            Refuse("its table directory reaches past the end of the file");
    }

    // 0 when there is none (as when one says it starts at 0).
    std::uint32_t Find(const char* tag) const
    {
        for (int i = 0; i < m_Count; ++i) {
            const std::int64_t record = m_Start + 12 + 16 * std::int64_t(i);
            if (m_Bytes.IsTag(record, tag))
                return m_Bytes.U32(record + 8);
        }
        return 0;
    }
    std::int64_t FindSigned(const char* tag) const { return static_cast<std::int32_t>(Find(tag)); }

private:
    const FontBytes& m_Bytes;
    std::int64_t m_Start;
    int m_Count = 0;
};

// The character map the reader takes: the last of its encodings that is
// Unicode (Windows Unicode of the basic plane or all planes, or any of the
// Unicode platform).
std::int64_t UnicodeMap(const FontBytes& bytes, std::uint32_t cmap)
{
    try {
        const int encodings = bytes.U16(std::int64_t(cmap) + 2);
        std::uint32_t map = 0;
        for (int i = 0; i < encodings; ++i) {
            const std::int64_t record = std::int64_t(cmap) + 4 + 8 * std::int64_t(i);
            const std::uint16_t platform = bytes.U16(record);
            const bool windowsUnicode = platform == 3 && (bytes.U16(record + 2) == 1 || bytes.U16(record + 2) == 10);
            if (windowsUnicode || platform == 0)
                map = cmap + bytes.U32(record + 4); // wraps as the reader's sum does
        }
        if (map == 0)
            Refuse("its character map has no Unicode encoding");
        return map;
    } catch (const PastTheEnd&) {
        Refuse("its character map reaches past the end of the file");
    }
}

// The glyph the character map gives the character, as the reader looks it up;
// 0 when the font does not have the character.
std::int64_t GlyphOf(const FontBytes& bytes, std::int64_t map, std::uint32_t character)
{
    const std::int64_t c = character;
    const std::uint16_t format = bytes.U16(map);
    switch (format) {
    case 0: {
        const std::int64_t length = bytes.U16(map + 2);
        return c < length - 6 ? bytes.U8(map + 6 + c) : 0;
    }
    case 6: {
        const std::int64_t first = bytes.U16(map + 6), count = bytes.U16(map + 8);
        return c >= first && c < first + count ? bytes.U16(map + 10 + (c - first) * 2) : 0;
    }
    case 4: {
        // A binary search led by the table's own search fields, which the
        // reader trusts: wherever they lead, it reads.
        const std::int64_t segments = bytes.U16(map + 6) >> 1;
        std::uint16_t searchRange = bytes.U16(map + 8) >> 1;
        std::uint16_t entrySelector = bytes.U16(map + 10);
        const std::int64_t rangeShift = bytes.U16(map + 12) >> 1;
        const std::int64_t endCount = map + 14;
        std::int64_t search = endCount;
        if (c > 0xffff)
            return 0;
        if (c >= bytes.U16(search + rangeShift * 2))
            search += rangeShift * 2;
        search -= 2;
        while (entrySelector) {
            searchRange >>= 1;
            if (c > bytes.U16(search + std::int64_t(searchRange) * 2))
                search += std::int64_t(searchRange) * 2;
            --entrySelector;
        }
        search += 2;
        const std::int64_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
        const std::int64_t start = bytes.U16(map + 14 + segments * 2 + 2 + 2 * item);
        const std::int64_t last = bytes.U16(endCount + 2 * item);
        if (c < start || c > last)
            return 0;
        const std::int64_t rangeOffset = bytes.U16(map + 14 + segments * 6 + 2 + 2 * item);
        if (rangeOffset == 0)
            return static_cast<std::uint16_t>(c + bytes.S16(map + 14 + segments * 4 + 2 + 2 * item));
        return bytes.U16(rangeOffset + (c - start) * 2 + map + 14 + segments * 6 + 2 + 2 * item);
    }
    case 12:
    case 13: {
        std::int64_t low = 0, high = static_cast<std::int32_t>(bytes.U32(map + 12));
        while (low < high) {
            const std::int64_t middle = low + ((high - low) >> 1);
            const std::int64_t group = map + 16 + middle * 12;
            const std::uint32_t first = bytes.U32(group), last = bytes.U32(group + 4);
            if (character < first) {
                high = middle;
            } else if (character > last) {
                low = middle + 1;
            } else {
                const std::uint32_t glyph = bytes.U32(group + 8);
                // As the reader's int takes the sum.
                return static_cast<std::int32_t>(format == 12 ? glyph + character - first : glyph);
            }
        }
        return 0;
    }
    case 2:
        Refuse("its character map is of format 2 (for Chinese, Japanese and Korean), which the font reader "
               "cannot read");
    default:
        Refuse("its character map is of format " + std::to_string(format) + ", which the font reader does not know");
    }
}

std::string RangesInWords(const ImWchar* ranges)
{
    std::string words;
    for (const ImWchar* range = ranges; range[0] && range[1]; range += 2)
        words += (words.empty() ? "" : ", ") + Fonts::CharacterName(range[0]) + " to " + Fonts::CharacterName(range[1]);
    return words;
}

void CheckFont(const FontBytes& bytes, const ImWchar* ranges)
{
    if (bytes.Size() == 0)
        Refuse("it is empty");
    const std::int64_t fontStart = FontStart(bytes);
    const TableDirectory tables(bytes, fontStart);

    const std::uint32_t cmap = tables.Find("cmap");
    Fonts::GlyphTables glyphs;
    glyphs.Loca = tables.FindSigned("loca");
    const std::int64_t head = tables.FindSigned("head");
    glyphs.Glyf = tables.FindSigned("glyf");
    const std::int64_t hhea = tables.FindSigned("hhea");
    glyphs.Hmtx = tables.FindSigned("hmtx");
    for (const auto& [tag, at] : {std::pair<const char*, std::int64_t>{"cmap", cmap}, {"head", head}, {"hhea", hhea},
                                  {"hmtx", glyphs.Hmtx}})
        if (at == 0)
            Refuse(std::string("it has no \"") + tag + "\" table");
    if (glyphs.Glyf == 0) {
        if (tables.Find("CFF ") != 0)
            Refuse("its glyphs are CFF outlines (an OpenType .otf font), which are not read: only TrueType outlines "
                   "are");
        Refuse("it has neither TrueType outlines (a \"glyf\" table) nor CFF outlines");
    }
    if (glyphs.Loca == 0)
        Refuse("it has TrueType outlines but no \"loca\" table to find them by");

    // Unlike the other tables' places, this one the reader takes unsigned.
    const std::uint32_t maxp = tables.Find("maxp");
    try {
        glyphs.GlyphCount = maxp ? bytes.U16(std::int64_t(maxp) + 4) : 0xffff;
    } catch (const PastTheEnd&) {
        Refuse("its \"maxp\" table reaches past the end of the file");
    }
    const std::int64_t map = UnicodeMap(bytes, cmap);
    try {
        glyphs.LocationFormat = bytes.U16(head + 50);
    } catch (const PastTheEnd&) {
        Refuse("its \"head\" table reaches past the end of the file");
    }
    // The reader takes every glyph of another format as blank: no text.
    if (glyphs.LocationFormat > 1)
        Refuse("its \"head\" table gives glyph locations of a format no font has (" +
               std::to_string(glyphs.LocationFormat) + ")");

    int ascent = 0, descent = 0;
    try {
        ascent = bytes.S16(hhea + 4);
        descent = bytes.S16(hhea + 6);
        bytes.S16(hhea + 8);
        glyphs.LongMetrics = bytes.U16(hhea + 34);
    } catch (const PastTheEnd&) {
        Refuse("its \"hhea\" table reaches past the end of the file");
    }
    // The atlas scales the font so that ascent minus descent is its size.
    glyphs.LineHeight = ascent - descent;
    if (glyphs.LineHeight <= 0)
        Refuse("its ascent (" + std::to_string(ascent) + ") is not above its descent (" + std::to_string(descent) +
               "), so it has no height to be drawn at");

    Fonts::GlyphCheck glyphCheck(bytes, glyphs);
    std::set<std::int64_t> checked;
    for (const ImWchar* range = ranges; range[0] && range[1]; range += 2) {
        for (std::uint32_t character = range[0]; character <= range[1]; ++character) {
            std::int64_t glyph = 0;
            try {
                glyph = GlyphOf(bytes, map, character);
            } catch (const PastTheEnd&) {
                Refuse("its character map reaches past the end of the file");
            }
            if (glyph < 0)
                Refuse("its character map gives " + Fonts::CharacterName(character) + " the glyph " +
                       std::to_string(glyph) + ", which no font has");
            if (glyph == 0 || !checked.insert(glyph).second)
                continue;
            glyphCheck.Check(static_cast<int>(glyph), character);
        }
    }
    // The atlas stops on an assertion when a font gives it no glyph at all.
    if (checked.empty())
        Refuse("it has none of the characters the interface draws (" + RangesInWords(ranges) + ")");
}

} // namespace

std::string FontFileProblem(const std::vector<unsigned char>& bytes, const ImWchar* ranges)
{
    try {
        CheckFont(FontBytes(bytes.data(), bytes.size()), ranges);
        return "";
    } catch (const Fonts::Refusal& refusal) {
        return refusal.Why;
    }
}

} // namespace Engine
