/*
 * Checks uniform buffer writes, buffer binding and transform feedback against a live GL context by
 * reading state and memory back from the driver. The write tests fill a buffer with a marker byte,
 * store values through SetData, fetch the storage with Bytes and let WrittenRanges turn the
 * changed bytes into ranges, so a write to padding shows as well as a missing one. The remaining
 * tests query binding points and compare floats captured from a vertex shader.
 */
#include <cstring>
#include <vector>

#include <glad/gl.h>

#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTransformFeedback.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::OpenGL;

namespace {

// A written byte equal to this would count as unwritten, so test values must not contain it. Zero
// would not serve: 1.0f is 0x3F800000 and has two zero bytes.
constexpr uint8_t Untouched = 0xAA;

class UniformBufferTest : public TestSupport::GlContextTest {
protected:
    // A buffer whose every byte starts as Untouched, so writes show exactly.
    static std::unique_ptr<GlUniformBuffer> MakeBuffer(const UniformBufferLayout& layout)
    {
        auto buffer = std::make_unique<GlUniformBuffer>(layout);
        std::vector<uint8_t> fill(layout.GetSize(), Untouched);
        // The raw overload takes size and offset and covers the whole buffer, so bytes that belong
        // to no element are marked too.
        buffer->SetData(fill.data(), layout.GetSize(), 0);
        return buffer;
    }

    static std::vector<uint8_t> Bytes(const GlUniformBuffer& buffer, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // Reads by buffer name, so nothing needs to be bound. Should the read fail, the vector
        // stays zero and every byte counts as written, which the range checks catch.
        glGetNamedBufferSubData(buffer.GetRendererID(), 0, static_cast<GLsizeiptr>(size), bytes.data());
        return bytes;
    }

    // Which bytes differ from Untouched, as [begin, end) ranges.
    static std::vector<std::pair<size_t, size_t>> WrittenRanges(const std::vector<uint8_t>& bytes)
    {
        std::vector<std::pair<size_t, size_t>> ranges;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == Untouched)
                continue;
            // A byte that directly follows the last range extends it; a marker byte in between
            // starts a new one. Bytes 64 to 75 and 80 to 91 give {64, 76} and {80, 92}.
            if (!ranges.empty() && ranges.back().second == i)
                ranges.back().second = i + 1;
            else
                ranges.push_back({i, i + 1});
        }
        return ranges;
    }
};

// The Mat3 takes three 16-byte columns, 64 to 111, which leaves 112 to 127 outside both elements.
const UniformBufferLayout ModelLayout(128, {{ElementType::Mat4, "Transform", 0},
                                            {ElementType::Mat3, "NormalMatrix", 64}});
// Shininess sits at 44, in the four bytes that the 12-byte Specular leaves free in its 16-byte
// slot.
const UniformBufferLayout MaterialLayout(48, {{ElementType::Float3, "Ambient", 0},
                                              {ElementType::Float3, "Diffuse", 16},
                                              {ElementType::Float3, "Specular", 32},
                                              {ElementType::Float, "Shininess", 44}});

} // namespace

TEST_F(UniformBufferTest, Mat3IsWrittenAsThreeColumnsOnA16ByteStride)
{
    auto buffer = MakeBuffer(ModelLayout);
    const float matrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    buffer->SetData(matrix, "NormalMatrix");

    std::vector<uint8_t> bytes = Bytes(*buffer, 128);
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    // Columns start at 64, 80 and 96 with 12 bytes each. The four bytes after each column must
    // keep the marker.
    EXPECT_EQ(WrittenRanges(bytes), (Ranges{{64, 76}, {80, 92}, {96, 108}}));
    for (int column = 0; column < 3; ++column) {
        float written[3];
        std::memcpy(written, bytes.data() + 64 + 16 * column, sizeof(written));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(written[row], matrix[3 * column + row]) << column << "," << row;
    }
}

TEST_F(UniformBufferTest, WritesByNameTouchOnlyTheElementsBytes)
{
    auto buffer = MakeBuffer(MaterialLayout);
    const float specular[3] = {0.5f, 0.25f, 0.125f};
    const float shininess = 32.0f;
    buffer->SetData(specular, "Specular");
    buffer->SetData(&shininess, "Shininess");

    std::vector<uint8_t> bytes = Bytes(*buffer, 48);
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    // Specular covers 32 to 43 and Shininess 44 to 47. They touch, so they merge into one range,
    // and the comparisons below tell the two values apart.
    EXPECT_EQ(WrittenRanges(bytes), (Ranges{{32, 48}}));
    EXPECT_EQ(std::memcmp(bytes.data() + 32, specular, 12), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 44, &shininess, 4), 0);
}

TEST_F(UniformBufferTest, StructsAndUnknownNamesWriteNothing)
{
    UniformBufferLayout layout(64, {{ElementType::Struct, "DirectionalLight", 16},
                                    {ElementType::Float4, "Color", 0},
                                    {ElementType::Float, "Color", 8}});
    auto buffer = MakeBuffer(layout);
    const float values[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    buffer->SetData(values, "DirectionalLight");
    buffer->SetData(values, "Missing");
    EXPECT_TRUE(WrittenRanges(Bytes(*buffer, 64)).empty());

    // An unknown name yields an element with offset and size zero. The offset alone cannot tell it
    // from a real element at the start, such as the first "Color".
    const LayoutElement& missing = buffer->GetElement("Missing");
    EXPECT_EQ(missing.Offset, 0u);
    EXPECT_EQ(missing.Size, 0u);
    EXPECT_EQ(buffer->GetElement("DirectionalLight").Offset, 16u);

    // The later of two elements named "Color" is the one written.
    buffer->SetData(values, "Color");
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    EXPECT_EQ(WrittenRanges(Bytes(*buffer, 64)), (Ranges{{8, 12}}));

    // Members of a structure go through the raw write at its offset.
    buffer->SetData(values, 12, buffer->GetElement("DirectionalLight").Offset);
    EXPECT_EQ(WrittenRanges(Bytes(*buffer, 64)), (Ranges{{8, 12}, {16, 28}}));
}

TEST_F(UniformBufferTest, BindAttachesToTheBindingPoint)
{
    GlUniformBuffer buffer(MaterialLayout);
    buffer.Bind(2);
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), buffer.GetRendererID());
    GLint size = 0;
    glGetNamedBufferParameteriv(buffer.GetRendererID(), GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 48);
}

TEST_F(UniformBufferTest, TransformFeedbackCapturesIntoItsBuffer)
{
    TestSupport::TempDir dir;
    auto path = dir.Write("capture.glsl", R"(#type vertex
#version 450 core
out float Value;
void main() { Value = float(gl_VertexID) * 2.0 + 1.0; gl_Position = vec4(0.0); }
)");
    GlShader shader("Capture", path.string(), false);
    const char* varyings[] = {"Value"};
    // GL fixes the captured outputs when the program is linked, so the varyings have to be set
    // before Link.
    shader.SetTransformFeedbackVaryings(1, varyings, GL_INTERLEAVED_ATTRIBS);
    shader.Link();
    ASSERT_NE(shader.GetRendererID(), 0u);

    GlVertexBuffer target(4 * sizeof(float));
    GlTransformFeedback feedback;
    feedback.BindBuffer(target, 0);
    GLint recorded = 0;
    glGetTransformFeedbacki_v(feedback.GetRendererID(), GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0, &recorded);
    EXPECT_EQ(static_cast<uint32_t>(recorded), target.GetRendererID());

    GLuint vertexArray = 0;
    // A core profile draw needs a bound vertex array even without attributes; the shader works
    // from gl_VertexID alone.
    glCreateVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    shader.Bind();
    glEnable(GL_RASTERIZER_DISCARD);
    feedback.Bind();
    // The mode has to match the primitive drawn below, and the program and the feedback object
    // must already be bound.
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 3);
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    glDeleteVertexArrays(1, &vertexArray);

    // Vertices 0, 1 and 2 give 0 * 2 + 1 = 1, 3 and 5. The target has room for a fourth float,
    // which stays unused.
    float captured[3] = {};
    glGetNamedBufferSubData(target.GetRendererID(), 0, sizeof(captured), captured);
    EXPECT_EQ(captured[0], 1.0f);
    EXPECT_EQ(captured[1], 3.0f);
    EXPECT_EQ(captured[2], 5.0f);
}
