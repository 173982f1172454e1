/*
 * Checks vertex buffers, index buffers and vertex arrays mainly against what GL itself reports:
 * attribute records, bindings, buffer contents and pixels. Each test builds its own buffers in the
 * context its fixture provides, attaches them to a vertex array where one is needed, and then
 * queries the result. Two rules recur: adding or uploading a buffer leaves the current vertex
 * array binding as it was, and writing into a vertex buffer keeps its size. The last test joins
 * the pieces by drawing a triangle and reading pixels back.
 */
#include <cstring>

#include <glad/gl.h>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::OpenGL;

using BufferTest = TestSupport::GlContextTest;

namespace {

// Reads by the buffer's name, so no binding point changes under the test. The size must not exceed
// the buffer's storage: GL would then report an error and write nothing, leaving the zeros the
// vector starts with.
std::vector<uint8_t> BufferBytes(uint32_t buffer, size_t size)
{
    std::vector<uint8_t> bytes(size);
    glGetNamedBufferSubData(buffer, 0, static_cast<GLsizeiptr>(size), bytes.data());
    return bytes;
}

} // namespace

// Locations count on from one buffer to the next in the order of adding: two from the first, none
// from the one without a layout, three from the second and four from the third, so 0 to 8. Shaders
// that name their locations depend on this order.
TEST_F(BufferTest, AttributeLocationsRunOnAcrossVertexBuffers)
{
    auto first = std::make_shared<GlVertexBuffer>(64u);
    first->SetLayout({{ElementType::Float3, "a_Position"}, {ElementType::Float2, "a_TexCoord", 0, true}});
    auto empty = std::make_shared<GlVertexBuffer>(16u);
    auto second = std::make_shared<GlVertexBuffer>(64u);
    second->SetLayout({{ElementType::Float4, "a_Color"}, {ElementType::Int, "a_Index"}, {ElementType::Float, "a_Size"}});

    // No layout of the game has these; a matrix takes one location per column.
    auto third = std::make_shared<GlVertexBuffer>(64u);
    third->SetLayout({{ElementType::Mat3, "a_Matrix"}, {ElementType::Bool, "a_Flag"}});

    GlVertexArray vertexArray;
    vertexArray.AddVertexBuffer(first);
    vertexArray.AddVertexBuffer(empty);
    vertexArray.AddVertexBuffer(second);
    vertexArray.AddVertexBuffer(third);

    // Starts at -1, so a query that wrote nothing could not pass for the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "AddVertexBuffer leaves no vertex array bound";
    // The buffer without a layout gives no attribute, yet it is kept in the list at its place.
    ASSERT_EQ(vertexArray.GetVertexBuffers().size(), 4u);
    EXPECT_EQ(vertexArray.GetVertexBuffers()[1], empty);

    struct Expected {
        GLint size, type, normalized, stride;
        uintptr_t offset;
        uint32_t buffer;
    };
    // One row per location. Members are packed without padding: Float3 and Float2 make 12 + 8 = 20
    // bytes, the second at 12. The matrix's columns of 12 bytes start at 0, 12 and 24, so the
    // one-byte flag sits at 36 and the stride is 37.
    const Expected expected[] = {
        {3, GL_FLOAT, GL_FALSE, 20, 0, first->GetRendererID()},
        {2, GL_FLOAT, GL_TRUE, 20, 12, first->GetRendererID()},
        {4, GL_FLOAT, GL_FALSE, 24, 0, second->GetRendererID()},
        // Integers go through the floating-point attribute call.
        {1, GL_INT, GL_FALSE, 24, 16, second->GetRendererID()},
        {1, GL_FLOAT, GL_FALSE, 24, 20, second->GetRendererID()},
        {3, GL_FLOAT, GL_FALSE, 37, 0, third->GetRendererID()},
        {3, GL_FLOAT, GL_FALSE, 37, 12, third->GetRendererID()},
        {3, GL_FLOAT, GL_FALSE, 37, 24, third->GetRendererID()},
        {1, GL_UNSIGNED_BYTE, GL_FALSE, 37, 36, third->GetRendererID()},
    };
    // The attribute queries answer for the bound vertex array, so it stays bound until the last of
    // them.
    vertexArray.Bind();
    for (GLuint location = 0; location < std::size(expected); ++location) {
        SCOPED_TRACE(location);
        GLint value = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, GL_TRUE);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
        EXPECT_EQ(value, expected[location].size);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
        EXPECT_EQ(value, expected[location].type);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
        EXPECT_EQ(value, expected[location].normalized);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &value);
        EXPECT_EQ(value, GL_FALSE);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
        EXPECT_EQ(value, expected[location].stride);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        EXPECT_EQ(static_cast<uint32_t>(value), expected[location].buffer);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), expected[location].offset);
    }
    // Location 9, one past the table, must be off, or an extra attribute would go unnoticed.
    // Starting from GL_TRUE keeps a failed query from passing.
    GLint enabled = GL_TRUE;
    glGetVertexAttribiv(std::size(expected), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    vertexArray.Unbind();
}

// The element buffer binding is part of the bound vertex array's state. An index buffer that bound
// itself there to upload would replace that array's indices, so the second buffer is made while
// the array is bound, and the first must still be attached afterwards.
TEST_F(BufferTest, IndexBufferUploadLeavesTheBoundVertexArrayAlone)
{
    const uint32_t first[] = {0, 1, 2};
    auto firstBuffer = std::make_shared<GlIndexBuffer>(first, 3);
    GlVertexArray vertexArray;
    vertexArray.SetIndexBuffer(firstBuffer);

    vertexArray.Bind();
    const uint32_t second[] = {7, 8, 9, 10};
    GlIndexBuffer secondBuffer(second, 4);
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    EXPECT_EQ(static_cast<uint32_t>(elementBuffer), firstBuffer->GetRendererID());
    vertexArray.Unbind();

    // The upload must also have reached its own buffer: four indices, 16 bytes.
    EXPECT_EQ(secondBuffer.GetCount(), 4u);
    std::vector<uint8_t> bytes = BufferBytes(secondBuffer.GetRendererID(), sizeof(second));
    EXPECT_EQ(std::memcmp(bytes.data(), second, sizeof(second)), 0);
}

TEST_F(BufferTest, SecondIndexBufferReplacesAndFreesTheFirst)
{
    const uint32_t indices[] = {0, 1, 2};
    GlVertexArray vertexArray;
    // Watches the buffer without keeping it alive. When the inner block ends, the local reference
    // is gone and the vertex array's remains, so expiry after the second SetIndexBuffer shows that
    // the array let go of it.
    std::weak_ptr<GlIndexBuffer> first;
    {
        auto buffer = std::make_shared<GlIndexBuffer>(indices, 3);
        first = buffer;
        vertexArray.SetIndexBuffer(buffer);
    }
    auto second = std::make_shared<GlIndexBuffer>(indices, 2);
    vertexArray.SetIndexBuffer(second);

    EXPECT_TRUE(first.expired());
    EXPECT_EQ(vertexArray.GetIndexBuffer(), second);
    // Asked by the array's name without binding it, so the check after it still shows whether
    // SetIndexBuffer left an array bound.
    GLint recorded = 0;
    glGetVertexArrayiv(vertexArray.GetRendererID(), GL_ELEMENT_ARRAY_BUFFER_BINDING, &recorded);
    EXPECT_EQ(static_cast<uint32_t>(recorded), second->GetRendererID());
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(BufferTest, VertexBufferSetDataStaysWithinItsStorage)
{
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        uint32_t size, offset;
        std::vector<uint8_t> expected;
    };
    // Size comes first, then offset. Two bytes at 3 replace bytes 3 and 4. Four bytes at 6 would
    // end at 10, past the 8 there are, and GL rejects such a write whole, so even bytes 6 and 7
    // keep their values.
    const Case cases[] = {
        {2, 3, {1, 2, 3, 9, 9, 6, 7, 8}},
        {8, 0, {9, 9, 9, 9, 9, 9, 9, 9}},
        {4, 6, {1, 2, 3, 4, 5, 6, 7, 8}}, // past the end: refused
    };
    const uint8_t nines[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    for (const Case& c : cases) {
        // A fresh buffer per case, so one case's write cannot show in the next one's bytes.
        GlVertexBuffer buffer(initial, 8);
        buffer.SetData(nines, c.size, c.offset);
        EXPECT_EQ(BufferBytes(buffer.GetRendererID(), 8), c.expected) << c.size << " at " << c.offset;
        GLint size = 0;
        glGetNamedBufferParameteriv(buffer.GetRendererID(), GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 8);
    }
    glGetError(); // the refused write leaves an error behind
}

// The order of the layout matters here: a_Position has to land on location 0 and a_Color on
// location 1, as the shader declares them. A vertex is 7 floats, 28 bytes, with its colour at byte
// 12.
TEST_F(BufferTest, DrawsAnIndexedTriangleWithInterleavedColors)
{
    TestSupport::TempDir dir;
    auto path = dir.Write("color.glsl", R"(#type vertex
#version 450 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
out vec4 v_Color;
void main() { v_Color = a_Color; gl_Position = vec4(a_Position, 1.0); }
#type fragment
#version 450 core
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)");
    GlShader shader("Color", path.string());
    ASSERT_NE(shader.GetRendererID(), 0u);

    // Lower-left half of the window, one flat colour.
    const float vertices[] = {
        -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, //
        1.0f,  -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, //
        -1.0f, 1.0f,  0.0f, 0.0f, 1.0f, 0.0f, 1.0f, //
    };
    const uint32_t indices[] = {0, 1, 2};
    auto vertexBuffer = std::make_shared<GlVertexBuffer>(vertices, static_cast<uint32_t>(sizeof(vertices)));
    vertexBuffer->SetLayout({{ElementType::Float3, "a_Position"}, {ElementType::Float4, "a_Color"}});
    GlVertexArray vertexArray;
    vertexArray.AddVertexBuffer(vertexBuffer);
    vertexArray.SetIndexBuffer(std::make_shared<GlIndexBuffer>(indices, 3));

    RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    RenderCalls::Clear();
    shader.Bind();
    vertexArray.Bind();
    RenderCalls::DrawIndexed(vertexArray, vertexArray.GetIndexBuffer()->GetCount());
    vertexArray.Unbind();

    // The long edge runs from the top left to the bottom right. Pixel (8, 8) is on the triangle's
    // side of it and green; (56, 56) is beyond it and keeps the opaque black of the clear.
    EXPECT_EQ(ReadPixel(8, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(56, 56), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}
