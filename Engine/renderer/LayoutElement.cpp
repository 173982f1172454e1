/*
 * Answers questions about an ElementType through three separate switches: its packed bytes, its GL
 * scalar type and its component count. A new enumerator needs a case in each of them. The
 * constructor stores Size once, so changing Type later leaves the old Size, while GetScalarCount
 * reads Type at every call.
 */
#include "Engine/renderer/LayoutElement.h"

#include <utility>

#include <glad/gl.h>

namespace Engine {

uint32_t ElementTypeSize(ElementType type)
{
    switch (type) {
    case ElementType::Float: return 4;
    case ElementType::Float2: return 8;
    case ElementType::Float3: return 12;
    case ElementType::Float4: return 16;
    case ElementType::Mat3: return 36;
    case ElementType::Mat4: return 64;
    case ElementType::Int: return 4;
    case ElementType::Int2: return 8;
    case ElementType::Int3: return 12;
    case ElementType::Int4: return 16;
    case ElementType::Bool: return 1;
    case ElementType::Struct: return 0;
    }
    // Reached by values outside the enum, such as the type 0 of a default-constructed element.
    return 0;
}

// Vectors and matrices give the type of one component, so Mat3 is GL_FLOAT and its nine components
// come from GetScalarCount.
uint32_t ElementTypeToGLType(ElementType type)
{
    switch (type) {
    case ElementType::Float:
    case ElementType::Float2:
    case ElementType::Float3:
    case ElementType::Float4:
    case ElementType::Mat3:
    case ElementType::Mat4: return GL_FLOAT;
    case ElementType::Int:
    case ElementType::Int2:
    case ElementType::Int3:
    case ElementType::Int4: return GL_INT;
    case ElementType::Bool: return GL_BOOL;
    case ElementType::Struct: return 0;
    }
    return 0;
}

LayoutElement::LayoutElement(ElementType type, std::string name, uint32_t offset, bool normalized)
    : Name(std::move(name)), Type(type), Offset(offset), Size(ElementTypeSize(type)),
      Normalized(normalized)
{
}

// The count times the bytes of one scalar equals ElementTypeSize: 16 * 4 = 64 for Mat4.
uint32_t LayoutElement::GetScalarCount() const
{
    switch (Type) {
    case ElementType::Float: return 1;
    case ElementType::Float2: return 2;
    case ElementType::Float3: return 3;
    case ElementType::Float4: return 4;
    case ElementType::Mat3: return 9;
    case ElementType::Mat4: return 16;
    case ElementType::Int: return 1;
    case ElementType::Int2: return 2;
    case ElementType::Int3: return 3;
    case ElementType::Int4: return 4;
    case ElementType::Bool: return 1;
    case ElementType::Struct: return 0;
    }
    return 0;
}

} // namespace Engine
