/*
 * Checks the arithmetic behind element types and the two kinds of layout built from them. A vertex
 * layout works out its own offsets and stride from the element sizes, while a uniform buffer
 * layout keeps the offsets and size it is given and finds its elements by name. The first two
 * tests run over tables of cases, and the third builds one layout and queries it. GL supplies only
 * the type constants here, so no context is set up.
 */
#include <gtest/gtest.h>

#include <glad/gl.h>

#include "Engine/renderer/UniformBufferLayout.h"
#include "Engine/renderer/VertexLayout.h"

using Engine::ElementType;
using Engine::LayoutElement;

TEST(ElementTypeTest, SizeCountAndGlTypeOfEveryType)
{
    struct Case {
        // Kept as a raw number and cast in the loop, so that the table can also hold 0, 12 and 13,
        // which must give zero for size, count and GL type.
        uint32_t value;
        uint32_t size, count, glType;
    };
    const Case cases[] = {
        {1, 4, 1, GL_FLOAT},   {2, 8, 2, GL_FLOAT},   {3, 12, 3, GL_FLOAT}, {4, 16, 4, GL_FLOAT},
        {5, 36, 9, GL_FLOAT},  {6, 64, 16, GL_FLOAT}, {7, 4, 1, GL_INT},    {8, 8, 2, GL_INT},
        {9, 12, 3, GL_INT},    {10, 16, 4, GL_INT},   {11, 1, 1, GL_BOOL},  {12, 0, 0, 0},
        {0, 0, 0, 0},          {13, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto type = static_cast<ElementType>(c.value);
        LayoutElement element(type, "e");
        EXPECT_EQ(Engine::ElementTypeSize(type), c.size) << c.value;
        EXPECT_EQ(element.Size, c.size) << c.value;
        EXPECT_EQ(element.GetScalarCount(), c.count) << c.value;
        EXPECT_EQ(Engine::ElementTypeToGLType(type), c.glType) << c.value;
    }
}

TEST(VertexLayoutTest, OffsetsAreRunningSumsWhateverWasGiven)
{
    struct Case {
        Engine::VertexLayout layout;
        std::vector<uint32_t> offsets;
        uint32_t stride;
    };
    // The offsets 100, 7 and 3 given here must be ignored. The sizes are 12, 16, 8 and 4 bytes, so
    // the elements start at 0, 12, 28 and 36 and the stride is 40.
    const Case cases[] = {
        {{{ElementType::Float3, "a_Position", 100},
          {ElementType::Float4, "a_Color", 7},
          {ElementType::Float2, "a_TexCoord"},
          {ElementType::Float, "a_TexIndex", 3, true}},
         {0, 12, 28, 36},
         40},
        {{{ElementType::Float3, "a_Position"}, {ElementType::Float2, "a_TexCoord"}}, {0, 12}, 20},
        {{{ElementType::Float3, "a"}, {ElementType::Float2, "b"}, {ElementType::Float3, "c"}}, {0, 12, 20}, 32},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> offsets;
        for (const LayoutElement& element : c.layout)
            offsets.push_back(element.Offset);
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(c.layout.GetStride(), c.stride);
    }
    // Replacing the given offset must leave the element's other fields as they were.
    Engine::VertexLayout layout{{ElementType::Float, "a_TexIndex", 3, true}};
    EXPECT_TRUE(layout.GetElements()[0].Normalized);
    EXPECT_EQ(layout.GetElements()[0].Name, "a_TexIndex");
}

TEST(UniformBufferLayoutTest, KeepsOffsetsAndTheLaterOfTwoNames)
{
    // The second Diffuse takes the place of the first, type and offset included, so five entries
    // leave four elements.
    Engine::UniformBufferLayout layout(48, {{ElementType::Float3, "Ambient", 0},
                                            {ElementType::Float3, "Diffuse", 16},
                                            {ElementType::Float3, "Specular", 32},
                                            {ElementType::Float, "Shininess", 44},
                                            {ElementType::Float4, "Diffuse", 20}});
    EXPECT_EQ(layout.GetSize(), 48u);
    ASSERT_EQ(layout.GetElements().size(), 4u);
    EXPECT_EQ(layout.GetElement("Shininess").Offset, 44u);
    EXPECT_EQ(layout.GetElement("Specular").Offset, 32u);
    EXPECT_EQ(layout.GetElement("Diffuse").Offset, 20u);
    EXPECT_EQ(layout.GetElement("Diffuse").Type, ElementType::Float4);

    // Looking up an unknown name adds a zeroed element under it, which is why the count rises from
    // 4 to 5. The check for 4 therefore has to come before this call.
    const LayoutElement& unknown = layout.GetElement("Missing");
    EXPECT_EQ(unknown.Size, 0u);
    EXPECT_EQ(unknown.Offset, 0u);
    EXPECT_EQ(static_cast<uint32_t>(unknown.Type), 0u);
    EXPECT_EQ(layout.GetElements().size(), 5u);
}
