/*
 * Keeps a uniform block's size and its elements by name; a repeated name keeps the last element.
 */
#include "Engine/renderer/UniformBufferLayout.h"

namespace Engine {

UniformBufferLayout::UniformBufferLayout(uint32_t size, std::initializer_list<LayoutElement> elements)
    : m_Size(size)
{
    for (const LayoutElement& element : elements)
        m_Elements.insert_or_assign(element.Name, element);
}

} // namespace Engine
