#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// The type of one vertex attribute or uniform-block member.
enum class ElementType : uint32_t {
    Float = 1,
    Float2,
    Float3,
    Float4,
    Mat3,
    Mat4,
    Int,
    Int2,
    Int3,
    Int4,
    Bool,
    // A uniform-block member that is itself a structure; its members are
    // written one by one, so it occupies no bytes of its own.
    Struct,
};

// Bytes of one element, packed: a Mat3 is nine floats (36), not the 48 bytes
// std140 gives it. Unknown values give 0.
uint32_t ElementTypeSize(ElementType type);
// GL_FLOAT, GL_INT, GL_BOOL, or 0 for Struct and unknown values.
uint32_t ElementTypeToGLType(ElementType type);

struct LayoutElement {
    std::string Name;
    ElementType Type{};
    uint32_t Offset = 0;
    uint32_t Size = 0;
    bool Normalized = false;

    // The empty element (type 0, offset 0, size 0).
    LayoutElement() = default;
    LayoutElement(ElementType type, std::string name, uint32_t offset = 0, bool normalized = false);

    // Components of the element: 3 for Float3, 9 for Mat3, 0 for Struct.
    uint32_t GetScalarCount() const;
};

} // namespace Engine
