#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Engine/renderer/LayoutElement.h"

namespace Engine {

// The attributes of one interleaved vertex, packed in the order given: each
// element's offset is the sum of the sizes before it, whatever offset it was
// built with, and there is no padding.
class VertexLayout {
public:
    VertexLayout() = default;
    VertexLayout(std::initializer_list<LayoutElement> elements);
    explicit VertexLayout(std::vector<LayoutElement> elements);

    const std::vector<LayoutElement>& GetElements() const { return m_Elements; }
    uint32_t GetStride() const { return m_Stride; }

    std::vector<LayoutElement>::const_iterator begin() const { return m_Elements.begin(); }
    std::vector<LayoutElement>::const_iterator end() const { return m_Elements.end(); }

private:
    void AssignOffsets();

    std::vector<LayoutElement> m_Elements;
    uint32_t m_Stride = 0;
};

} // namespace Engine
