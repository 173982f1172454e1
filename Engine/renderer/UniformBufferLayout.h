#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "Engine/renderer/LayoutElement.h"

namespace Engine {

// The members of a uniform block by name, placed exactly where the builder
// says: offsets and the block size are written by hand to match the GLSL
// block's std140 layout, and nothing is computed.
class UniformBufferLayout {
public:
    UniformBufferLayout() = default;
    // A later element of a name already given replaces the earlier one.
    UniformBufferLayout(uint32_t size, std::initializer_list<LayoutElement> elements);

    uint32_t GetSize() const { return m_Size; }
    const std::unordered_map<std::string, LayoutElement>& GetElements() const { return m_Elements; }

    // The element of that name; a name the layout lacks is added as the empty
    // element (type 0, offset 0, size 0), so writing through it writes nothing.
    LayoutElement& GetElement(const std::string& name) { return m_Elements[name]; }

private:
    std::unordered_map<std::string, LayoutElement> m_Elements;
    uint32_t m_Size = 0;
};

} // namespace Engine
