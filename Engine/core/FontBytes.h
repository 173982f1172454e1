#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Engine::Fonts {

// The font check gives up at the first thing the atlas could not read safely,
// with the reason in words.
struct Refusal {
    std::string Why;
};

[[noreturn]] inline void Refuse(std::string why)
{
    throw Refusal{std::move(why)};
}

// "U+00C1", as characters are named.
inline std::string CharacterName(std::uint32_t character)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

// A read that would reach outside the file. The part of the check that made
// it turns it into a refusal naming what it was reading.
struct PastTheEnd {};

// A font file's bytes, read big-endian as the format has them, and only where
// the file has them. Offsets are wide and signed: what the font's reader
// computes from the file in 32 bits (and may wrap or take negative) is here
// the plain sum, so it is out of the file rather than somewhere inside it.
class FontBytes {
public:
    FontBytes(const unsigned char* data, std::size_t size) : m_Data(data), m_Size(static_cast<std::int64_t>(size)) {}

    std::int64_t Size() const { return m_Size; }

    bool Holds(std::int64_t offset, std::int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset <= m_Size && count <= m_Size - offset;
    }

    std::uint8_t U8(std::int64_t offset) const
    {
        Need(offset, 1);
        return m_Data[offset];
    }
    std::int8_t S8(std::int64_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
    std::uint16_t U16(std::int64_t offset) const
    {
        Need(offset, 2);
        return static_cast<std::uint16_t>(m_Data[offset] << 8 | m_Data[offset + 1]);
    }
    std::int16_t S16(std::int64_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::uint32_t U32(std::int64_t offset) const
    {
        Need(offset, 4);
        return static_cast<std::uint32_t>(m_Data[offset]) << 24 | static_cast<std::uint32_t>(m_Data[offset + 1]) << 16 |
               static_cast<std::uint32_t>(m_Data[offset + 2]) << 8 | m_Data[offset + 3];
    }

    // Whether the four bytes at the offset are the tag; false when the file
    // ends before them.
    bool IsTag(std::int64_t offset, const char* tag) const
    {
        if (!Holds(offset, 4))
            return false;
        for (int i = 0; i < 4; ++i)
            if (m_Data[offset + i] != static_cast<unsigned char>(tag[i]))
                return false;
        return true;
    }

private:
    void Need(std::int64_t offset, std::int64_t count) const
    {
        if (!Holds(offset, count))
            throw PastTheEnd{};
    }

    const unsigned char* m_Data;
    std::int64_t m_Size;
};

} // namespace Engine::Fonts
