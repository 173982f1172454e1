/*
 * Both constructors store the elements and then run one pass over them that writes their offsets
 * and the stride.
 */
#include "Engine/renderer/VertexLayout.h"

#include <utility>

namespace Engine {

VertexLayout::VertexLayout(std::initializer_list<LayoutElement> elements) : m_Elements(elements)
{
    AssignOffsets();
}

VertexLayout::VertexLayout(std::vector<LayoutElement> elements) : m_Elements(std::move(elements))
{
    AssignOffsets();
}

// Sizes 12, 12 and 8 give offsets 0, 12 and 24 and stride 32; no elements give stride 0.
void VertexLayout::AssignOffsets()
{
    uint32_t offset = 0;
    for (LayoutElement& element : m_Elements) {
        element.Offset = offset;
        offset += element.Size;
    }
    m_Stride = offset;
}

} // namespace Engine
