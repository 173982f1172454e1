/*
 * Renders the scene's depth as seen from the directional light into a texture that lit shaders can
 * sample. BeginScene uploads the light-space matrix, the Submit overloads narrow a mesh name down
 * to vertex arrays and queue them, and EndScene draws the queue and empties it. All state sits
 * behind one pointer that is null before Init and after Shutdown; the scene calls do nothing then.
 */
#include "Engine/renderer/ShadowMap.h"

#include <algorithm>
#include <vector>

#include <glad/gl.h>

#include "Engine/core/Log.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/DrawQueue.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/RenderMath.h"
#include "Engine/renderer/ShaderBlocks.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/renderer/opengl/Submesh.h"

namespace Engine {

namespace {

struct ShadowMapData {
    // Appended to by Submit and sorted once in Flush; keys equal under the
    // order are drawn once.
    DrawQueue<ShadowRenderKey> Queue;
    // Keeps what the keys name alive for the frame; a repeat is harmless.
    std::vector<std::shared_ptr<OpenGL::GlVertexArray>> KeptVertexArrays;
    std::shared_ptr<OpenGL::GlFramebuffer> Framebuffer;
    std::shared_ptr<OpenGL::GlShader> Shader;
    std::shared_ptr<OpenGL::GlUniformBuffer> LightSpaceBuffer;
};

std::unique_ptr<ShadowMapData> s_Data;
// GetFramebuffer returns a reference, so the null result needs an object that outlives the call.
const std::shared_ptr<OpenGL::GlFramebuffer> s_NoFramebuffer;

} // namespace

// Vertex array comes first so that equal ones end up adjacent and Flush can skip rebinding; the
// transform breaks ties.
bool ShadowRenderKey::operator()(const ShadowRenderKey& a, const ShadowRenderKey& b) const
{
    if (a.VertexArray != b.VertexArray)
        return std::less<OpenGL::GlVertexArray*>()(a.VertexArray, b.VertexArray);
    return RenderMath::TransformGoesFirst(a.Transform, b.Transform);
}

void ShadowMap::Init()
{
    ENGINE_INFO("ShadowMap::Init...");
    s_Data = std::make_unique<ShadowMapData>();
    ShadowMapData& data = *s_Data;

    data.Shader = std::make_shared<OpenGL::GlShader>("ShadowMapShader", "assets/shaders/ShadowMap.glsl", true);

    data.LightSpaceBuffer = std::make_shared<OpenGL::GlUniformBuffer>(UniformBufferLayout(
        ShaderBlocks::LightSpace::Size,
        {{ElementType::Mat4, "LightSpaceMatrix", ShaderBlocks::LightSpace::LightSpaceMatrix}}));
    data.LightSpaceBuffer->Bind(ShaderBlocks::LightSpaceBinding);

    FramebufferSettings settings;
    settings.Width = Size;
    settings.Height = Size;
    AttachmentSettings& depth = settings.DepthAttachment;
    depth.Enabled = true;
    depth.AddToLibrary = true;
    depth.Name = "ShadowMap";
    depth.InternalFormat = GL_DEPTH_COMPONENT;
    depth.DataFormat = GL_DEPTH_COMPONENT;
    depth.Type = GL_FLOAT;
    depth.WrapS = GL_CLAMP_TO_BORDER;
    depth.WrapT = GL_CLAMP_TO_BORDER;
    // With clamping to the border, a lookup outside the map reads the farthest depth, 1, instead
    // of a stretched edge texel.
    depth.BorderColor = {1.0f, 1.0f, 1.0f, 1.0f};
    depth.MinFilter = GL_LINEAR;
    depth.MagFilter = GL_LINEAR;
    // Sampling then yields the result of comparing a reference depth with the stored one, not the
    // depth itself.
    depth.ComparisonMode = GL_COMPARE_REF_TO_TEXTURE;
    data.Framebuffer = std::make_shared<OpenGL::GlFramebuffer>(settings);
}

void ShadowMap::Shutdown()
{
    s_Data.reset();
}

void ShadowMap::BeginScene(const RenderCamera& camera, const glm::vec3& lightDirection)
{
    if (!s_Data)
        return;
    // Column 3 of the camera's transform is its position; its rotation and projection play no part
    // in the light's matrix.
    const glm::mat4 lightSpace = RenderMath::LightSpaceMatrix(glm::vec3(camera.Transform[3]), lightDirection);
    s_Data->LightSpaceBuffer->SetData(&lightSpace, "LightSpaceMatrix");
}

void ShadowMap::Submit(const std::string& meshName, const glm::mat4& transform)
{
    // A name without a mesh is skipped silently.
    if (const std::shared_ptr<Mesh> mesh = MeshLibrary::Get(meshName))
        Submit(*mesh, transform);
}

void ShadowMap::Submit(const Mesh& mesh, const glm::mat4& transform)
{
    if (!mesh.GetGlMesh())
        return;
    for (const auto& submesh : mesh.GetGlMesh()->GetSubmeshes())
        Submit(submesh->GetVertexArray(), transform);
}

void ShadowMap::Submit(const std::shared_ptr<OpenGL::GlVertexArray>& vertexArray, const glm::mat4& transform)
{
    // A NaN compares false with everything, which would break the consistent order that sorting
    // the keys relies on.
    if (!s_Data || !vertexArray || !vertexArray->GetIndexBuffer() || !RenderMath::IsFinite(transform))
        return;
    ShadowMapData& data = *s_Data;
    // The key holds only a raw pointer, so this shared reference must last until the queue has
    // been drawn.
    KeepForFrame(data.KeptVertexArrays, vertexArray);
    data.Queue.Push(ShadowRenderKey{vertexArray.get(), transform});
}

void ShadowMap::EndScene()
{
    if (!s_Data)
        return;
    // Drawing comes before the references are dropped, because the queued keys still point at
    // those vertex arrays.
    Flush();
    s_Data->KeptVertexArrays.clear();
    s_Data->Queue.Clear();
}

void ShadowMap::Flush()
{
    if (!s_Data)
        return;
    ShadowMapData& data = *s_Data;
    // The pass draws at the shadow map's size; whatever viewport was in force
    // before it is put back afterwards.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);

    data.Framebuffer->Bind();
    RenderCalls::Clear();
    // Culling front faces stores the depth of the far sides of closed meshes, which reduces false
    // self-shadowing on lit surfaces.
    RenderCalls::SetCullFace(GL_FRONT);
    data.Shader->Bind();
    // Grouped by vertex array, each bound once.
    data.Queue.SortAndDraw([&data](const ShadowRenderKey& key, const ShadowRenderKey* previous) {
        // The first key has no predecessor and so must bind.
        if (!previous || previous->VertexArray != key.VertexArray)
            key.VertexArray->Bind();
        data.Shader->SetMat4("u_Transform", key.Transform);
        RenderCalls::DrawIndexed(*key.VertexArray, key.VertexArray->GetIndexBuffer()->GetCount());
    });
    data.Framebuffer->Unbind();
    glBindVertexArray(0);
    // Unlike the viewport, the earlier cull face is not saved: back-face culling is in force
    // afterwards whatever was set before.
    RenderCalls::SetCullFace(GL_BACK);
    RenderCalls::SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

const std::shared_ptr<OpenGL::GlFramebuffer>& ShadowMap::GetFramebuffer()
{
    return s_Data ? s_Data->Framebuffer : s_NoFramebuffer;
}

} // namespace Engine
