/*
 * Collects quads as CPU-transformed vertices in one fixed array and sends them to OpenGL in as few
 * draw calls as the limits allow. BeginScene sets the view-projection matrix and rewinds the
 * batch, the draw functions append four vertices per quad, and Flush uploads, binds the textures,
 * draws and rewinds again. The batch is file-wide state, so scenes cannot be nested: a second
 * BeginScene drops whatever is still queued. Init must come first, since the drawing functions
 * return early while there is no vertex array in memory.
 */
#include "Engine/renderer/Renderer2D.h"

#include <array>
#include <vector>

#include <glad/gl.h>
#include <glm/matrix.hpp>

#include "Engine/core/Log.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "Engine/scene/Registry.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"

namespace Engine {

namespace {

struct BatchVertex {
    glm::vec3 Position;
    glm::vec4 Color;
    glm::vec2 TexCoord;
    float TexIndex;
};
// Ten floats of 4 bytes make 40; padding would put the fields out of step with the layout given in
// Init.
static_assert(sizeof(BatchVertex) == 40);

// Counter-clockwise from the lower left, the same order as the texture coordinates below; w is 1
// so that a transform's translation applies.
constexpr std::array<glm::vec4, 4> QuadCorners = {
    glm::vec4(-0.5f, -0.5f, 0.0f, 1.0f), glm::vec4(0.5f, -0.5f, 0.0f, 1.0f),
    glm::vec4(0.5f, 0.5f, 0.0f, 1.0f), glm::vec4(-0.5f, 0.5f, 0.0f, 1.0f)};
constexpr std::array<glm::vec2, 4> CornerTexCoords = {glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f),
                                                      glm::vec2(1.0f, 1.0f), glm::vec2(0.0f, 1.0f)};

struct Renderer2DData {
    std::shared_ptr<OpenGL::GlVertexArray> VertexArray;
    std::shared_ptr<OpenGL::GlVertexBuffer> VertexBuffer;
    std::shared_ptr<OpenGL::GlShader> Shader;
    uint32_t IndexCount = 0;
    std::unique_ptr<BatchVertex[]> Vertices; // null before Init and after Shutdown
    // Next free vertex inside Vertices; its distance from the start is what Flush uploads.
    BatchVertex* Write = nullptr;
    std::array<std::shared_ptr<OpenGL::GlTexture2D>, Renderer2D::MaxTextureSlots> TextureSlots;
    // Next free slot; it starts at 1 because slot 0 is kept for the white texture.
    uint32_t TextureSlotCount = 1;
};

Renderer2DData s_Data;
float s_Brightness = 1.0f;

bool Ready()
{
    return s_Data.Vertices != nullptr;
}

// Does no bounds check: the caller must have made room for four vertices by flushing a full batch
// first.
void WriteQuad(const glm::mat4& transform, const glm::vec4& color, float textureIndex)
{
    for (size_t i = 0; i < QuadCorners.size(); ++i) {
        s_Data.Write->Position = glm::vec3(transform * QuadCorners[i]);
        s_Data.Write->Color = color;
        s_Data.Write->TexCoord = CornerTexCoords[i];
        s_Data.Write->TexIndex = textureIndex;
        ++s_Data.Write;
    }
    s_Data.IndexCount += 6;
}

// Only rewinds the counters. Old vertices are overwritten later, and textures in slots from 1 up
// stay referenced until replaced or until Shutdown.
void StartBatch()
{
    s_Data.IndexCount = 0;
    s_Data.Write = s_Data.Vertices.get();
    s_Data.TextureSlotCount = 1;
}

} // namespace

void Renderer2D::Init()
{
    ENGINE_INFO("Renderer2D::Init...");

    s_Data.VertexArray = std::make_shared<OpenGL::GlVertexArray>();
    s_Data.VertexBuffer = std::make_shared<OpenGL::GlVertexBuffer>(MaxVertices * static_cast<uint32_t>(sizeof(BatchVertex)));
    s_Data.VertexBuffer->SetLayout(VertexLayout({
        {ElementType::Float3, "a_Position"},
        {ElementType::Float4, "a_Color"},
        {ElementType::Float2, "a_TexCoord"},
        {ElementType::Float, "a_TexIndex"},
    }));
    s_Data.Vertices = std::make_unique<BatchVertex[]>(MaxVertices);

    // The indices never change, so they are built once for a full batch. Quad 1 gets 4, 5, 6 and
    // 6, 7, 4: two triangles sharing a diagonal.
    std::vector<uint32_t> indices(MaxIndices);
    for (uint32_t quad = 0; quad < MaxQuads; ++quad) {
        const uint32_t first = quad * 4;
        uint32_t* out = &indices[quad * 6];
        out[0] = first;
        out[1] = first + 1;
        out[2] = first + 2;
        out[3] = first + 2;
        out[4] = first + 3;
        out[5] = first;
    }
    s_Data.VertexArray->AddVertexBuffer(s_Data.VertexBuffer);
    s_Data.VertexArray->SetIndexBuffer(std::make_shared<OpenGL::GlIndexBuffer>(indices.data(), MaxIndices));

    s_Data.Shader = std::make_shared<OpenGL::GlShader>("BatchShader", "assets/shaders/BatchShader2D.glsl", true);
    s_Data.Shader->Bind();
    s_Data.Shader->SetFloat("u_Brightness", s_Brightness);

    // A single white texel in slot 0 lets flat quads share the shader and the draw call with
    // textured ones.
    TextureSpecification white;
    white.Width = 1;
    white.Height = 1;
    white.InternalFormat = GL_RGBA8;
    white.DataFormat = GL_RGBA;
    auto whiteTexture = std::make_shared<OpenGL::GlTexture2D>("WhiteTexture", white);
    const uint32_t opaqueWhite = 0xffffffffu;
    whiteTexture->SetData(&opaqueWhite);
    s_Data.TextureSlots[0] = whiteTexture;

    // Sampler i reads texture unit i, which matches how Flush binds slot i.
    std::array<int32_t, MaxTextureSlots> samplers{};
    for (uint32_t i = 0; i < MaxTextureSlots; ++i)
        samplers[i] = static_cast<int32_t>(i);
    s_Data.Shader->SetIntArray("u_Textures", samplers.data(), MaxTextureSlots);

    StartBatch();
}

void Renderer2D::SetBrightness(float brightness)
{
    s_Brightness = brightness;
}

void Renderer2D::Shutdown()
{
    ENGINE_INFO("Renderer2D::Shutdown...");
    // Also empties Vertices, which is what Ready tests. The brightness lives outside the struct
    // and so survives for a later Init.
    s_Data = Renderer2DData{};
}

void Renderer2D::BeginScene(const RenderCamera& camera)
{
    if (!Ready())
        return;
    s_Data.Shader->Bind();
    s_Data.Shader->SetMat4("u_ViewProjection", camera.Projection * glm::inverse(camera.Transform));
    StartBatch();
}

void Renderer2D::DrawQuad(const glm::mat4& transform, const glm::vec4& color)
{
    if (!Ready())
        return;
    // Each quad adds 6 indices, so the count reaches 600 after exactly 100 quads.
    if (s_Data.IndexCount >= MaxIndices)
        Flush();
    WriteQuad(transform, color, 0.0f);
}

void Renderer2D::DrawQuad(const glm::mat4& transform, const std::shared_ptr<OpenGL::GlTexture2D>& texture,
                          const glm::vec4& tint)
{
    if (!Ready())
        return;
    if (!texture) {
        DrawQuad(transform, tint);
        return;
    }
    // This must precede the slot search, because a flush resets the slots and would make an index
    // found earlier stale.
    if (s_Data.IndexCount >= MaxIndices)
        Flush();

    // Slot 0 doubles as "not found", since the search starts at 1.
    uint32_t slot = 0;
    for (uint32_t i = 1; i < s_Data.TextureSlotCount; ++i) {
        if (s_Data.TextureSlots[i] == texture) {
            slot = i;
            break;
        }
    }
    if (slot == 0) {
        // All 32 units are taken: draw what is queued before a new texture joins.
        if (s_Data.TextureSlotCount >= MaxTextureSlots)
            Flush();
        // After a flush the count is 1 again, so the new texture takes slot 1. With slot 0
        // reserved, one batch holds at most 31 distinct textures from callers.
        slot = s_Data.TextureSlotCount++;
        s_Data.TextureSlots[slot] = texture;
    }
    WriteQuad(transform, tint, static_cast<float>(slot));
}

void Renderer2D::DrawScene(Registry& registry)
{
    using Component::Core::TransformComponent;
    using Component::Renderer2D::SpriteRendererComponent;
    using Component::Renderer2D::SpriteRendererTextureComponent;

    // The exclusion keeps textured sprites from being drawn a second time as flat ones.
    registry.ViewOf<SpriteRendererComponent, TransformComponent>(Exclude<SpriteRendererTextureComponent>)
        .Each([&](EntityId entity, SpriteRendererComponent& sprite, TransformComponent&) {
            DrawQuad(GetWorldMatrix(registry, entity), sprite.Color);
        });
    registry.ViewOf<SpriteRendererComponent, TransformComponent, SpriteRendererTextureComponent>().Each(
        [&](EntityId entity, SpriteRendererComponent& sprite, TransformComponent&,
            SpriteRendererTextureComponent& texture) {
            DrawQuad(GetWorldMatrix(registry, entity), texture.Texture, sprite.Color);
        });
}

void Renderer2D::EndScene()
{
    Flush();
}

void Renderer2D::Flush()
{
    if (!Ready())
        return;
    // Only the written part is uploaded: 3 quads are 12 vertices, or 480 bytes.
    const auto bytes = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(s_Data.Write) -
                                             reinterpret_cast<const uint8_t*>(s_Data.Vertices.get()));
    if (bytes > 0)
        s_Data.VertexBuffer->SetData(s_Data.Vertices.get(), bytes, 0);
    for (uint32_t i = 0; i < s_Data.TextureSlotCount; ++i)
        s_Data.TextureSlots[i]->Bind(i);
    s_Data.VertexArray->Bind();
    RenderCalls::DrawIndexed(*s_Data.VertexArray, s_Data.IndexCount);
    s_Data.VertexArray->Unbind();
    StartBatch();
}

} // namespace Engine
