/*
 * Draws a frame's meshes into a floating-point framebuffer, blurs its second colour attachment and
 * combines both into the final image. BeginScene clears that framebuffer and fills the scene
 * uniform block, Submit queues draws, EndScene sorts and issues them, and PostProcess then blurs
 * and composites. The GL objects and the queue live in one record made by Init and dropped by
 * Shutdown; without it the frame calls return early. Settings and brightness are kept outside that
 * record.
 */
#include "Engine/renderer/Renderer.h"

#include <algorithm>
#include <array>

#include <glad/gl.h>
#include <glm/matrix.hpp>

#include "Engine/core/Log.h"
#include "Engine/core/Time.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/DrawQueue.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/RenderMath.h"
#include "Engine/renderer/ShaderBlocks.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlUniformBuffer.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "Engine/renderer/opengl/Submesh.h"

namespace Engine {

namespace {

namespace Blocks = ShaderBlocks;

// The queue's keys hold raw pointers, so the kept vectors must hold the matching owners for as
// long as the keys are queued.
struct RendererData {
    // Appended to by Submit and sorted once in Flush; keys equal under the
    // order are drawn once.
    DrawQueue<RenderKey> Queue;
    // Shared references to what the keys name, so that it outlives the frame
    // even if a library lets go of it meanwhile; a repeat is harmless.
    std::vector<std::shared_ptr<Material>> KeptMaterials;
    std::vector<std::shared_ptr<OpenGL::GlVertexArray>> KeptVertexArrays;

    std::shared_ptr<OpenGL::GlUniformBuffer> SceneBuffer;
    std::shared_ptr<OpenGL::GlUniformBuffer> ModelBuffer;
    std::unique_ptr<OpenGL::GlShader> HDRShader;
    std::unique_ptr<OpenGL::GlShader> BlurShader;
    std::shared_ptr<OpenGL::GlFramebuffer> HDRFramebuffer;
    std::shared_ptr<OpenGL::GlFramebuffer> FirstPingPong;
    std::shared_ptr<OpenGL::GlFramebuffer> SecondPingPong;
    std::unique_ptr<OpenGL::GlVertexArray> Quad;
};

// Null before Init and after Shutdown; the public entry points that need it test it first.
std::unique_ptr<RendererData> s_Data;
// A plain static, so it can be read and changed while no renderer is started.
RendererSettings s_Settings;
// Init doesn't reset this, unlike the settings, so a value survives a restart of the renderer.
float s_Brightness = 1.0f;
// GetHDRFramebuffer returns a reference, so its "none" answer needs an object that outlives the
// call.
const std::shared_ptr<OpenGL::GlFramebuffer> s_NoFramebuffer;

// BeginScene looks elements up by these names, so a renamed entry must be renamed there or in
// PointLightNames as well. The light structs are listed only by their starting offset; their
// members are written at offsets added to it.
UniformBufferLayout SceneBlockLayout()
{
    namespace S = Blocks::Scene;
    // Raising the maximum stops the build here until a row is added for the new light, since
    // PointLightNames would otherwise produce a name this layout lacks.
    static_assert(S::MaxPointLights == 5, "one element per point light below");
    return UniformBufferLayout(S::Size, {
                                            {ElementType::Mat4, "ViewProjection", S::ViewProjection},
                                            {ElementType::Float3, "CameraPosition", S::CameraPosition},
                                            {ElementType::Float, "Time", S::Time},
                                            {ElementType::Int, "PointLightCount", S::PointLightCount},
                                            {ElementType::Struct, "DirectionalLight", S::DirectionalLight},
                                            {ElementType::Struct, "PointLight0", S::PointLights},
                                            {ElementType::Struct, "PointLight1", S::PointLights + S::PointLightStride},
                                            {ElementType::Struct, "PointLight2", S::PointLights + 2 * S::PointLightStride},
                                            {ElementType::Struct, "PointLight3", S::PointLights + 3 * S::PointLightStride},
                                            {ElementType::Struct, "PointLight4", S::PointLights + 4 * S::PointLightStride},
                                        });
}

// Flush rewrites both elements by these names before each draw.
UniformBufferLayout ModelBlockLayout()
{
    return UniformBufferLayout(Blocks::Model::Size, {
                                                        {ElementType::Mat4, "Transform", Blocks::Model::Transform},
                                                        {ElementType::Mat3, "NormalMatrix", Blocks::Model::NormalMatrix},
                                                    });
}

// The half-float format stores colours above 1.0 unclamped, so the exposure set in PostProcess
// still has their full range to work on. The scene and blur targets share these settings, which
// keeps the range through the blur.
AttachmentSettings HDRColorAttachment(const std::string& name)
{
    AttachmentSettings attachment;
    attachment.Enabled = true;
    attachment.AddToLibrary = true;
    attachment.Name = name;
    attachment.InternalFormat = GL_RGBA16F;
    attachment.DataFormat = GL_RGBA;
    attachment.Type = GL_FLOAT;
    attachment.MinFilter = GL_LINEAR;
    attachment.MagFilter = GL_LINEAR;
    return attachment;
}

// The corners span -1 to 1 in x and y, the whole of clip space, so the quad needs no matrix. Each
// vertex is five floats, three for position and two for texture coordinates, and the layout below
// must list them in that order.
std::unique_ptr<OpenGL::GlVertexArray> CreateFullScreenQuad()
{
    // Position (x, y, z) and texture coordinate (u, v) of the four corners.
    static const float vertices[] = {
        -1.0f, 1.0f, 0.0f, 0.0f, 1.0f,  //
        -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, //
        1.0f, 1.0f, 0.0f, 1.0f, 1.0f,   //
        1.0f, -1.0f, 0.0f, 1.0f, 0.0f,  //
    };
    // Both triangles run counter-clockwise: upper left, lower left, upper right, then lower right,
    // upper right, lower left. Back-face culling is on, so reversing one would lose half of the
    // screen.
    static const uint32_t indices[] = {0, 1, 2, 3, 2, 1};

    auto quad = std::make_unique<OpenGL::GlVertexArray>();
    auto vertexBuffer = std::make_shared<OpenGL::GlVertexBuffer>(vertices, static_cast<uint32_t>(sizeof(vertices)));
    vertexBuffer->SetLayout(VertexLayout({{ElementType::Float3, "a_Position"}, {ElementType::Float2, "a_TexCoord"}}));
    quad->AddVertexBuffer(vertexBuffer);
    quad->SetIndexBuffer(std::make_shared<OpenGL::GlIndexBuffer>(indices, 6u));
    return quad;
}

// Built once, on the first call, so BeginScene doesn't assemble strings every frame. Index 3 gives
// "PointLight3", which must match the entry in SceneBlockLayout.
const std::array<std::string, Blocks::Scene::MaxPointLights>& PointLightNames()
{
    static const std::array<std::string, Blocks::Scene::MaxPointLights> names = [] {
        std::array<std::string, Blocks::Scene::MaxPointLights> result;
        for (uint32_t i = 0; i < Blocks::Scene::MaxPointLights; ++i)
            result[i] = "PointLight" + std::to_string(i);
        return result;
    }();
    return names;
}

} // namespace

// Material is compared first, so that draws sharing one end up side by side and Flush can skip
// repeated binds. Keys alike in all three parts are equivalent, so submitting the same mesh part,
// material and transform twice draws it once.
bool RenderKey::operator()(const RenderKey& a, const RenderKey& b) const
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // doesn't promise.
    if (a.MaterialPtr != b.MaterialPtr)
        return std::less<Material*>()(a.MaterialPtr, b.MaterialPtr);
    if (a.VertexArray != b.VertexArray)
        return std::less<OpenGL::GlVertexArray*>()(a.VertexArray, b.VertexArray);
    return RenderMath::TransformGoesFirst(a.Transform, b.Transform);
}

void Renderer::Init(uint32_t width, uint32_t height)
{
    ENGINE_INFO("Renderer::Init...");
    RenderCalls::Init();
    // A started renderer composites with the default settings; the host sets
    // its exposure afterwards.
    s_Settings = RendererSettings{};

    // When Init runs again, this assignment releases the previous record before the new buffers
    // and framebuffers are created.
    s_Data = std::make_unique<RendererData>();
    RendererData& data = *s_Data;

    data.SceneBuffer = std::make_shared<OpenGL::GlUniformBuffer>(SceneBlockLayout());
    data.SceneBuffer->Bind(Blocks::SceneBinding);
    data.ModelBuffer = std::make_shared<OpenGL::GlUniformBuffer>(ModelBlockLayout());
    data.ModelBuffer->Bind(Blocks::ModelBinding);

    data.HDRShader = std::make_unique<OpenGL::GlShader>("HDRShader", "assets/shaders/hdr.glsl", true);
    data.BlurShader = std::make_unique<OpenGL::GlShader>("GaussianBlur", "assets/shaders/GaussianBlur.glsl", true);

    FramebufferSettings hdr;
    hdr.Width = width;
    hdr.Height = height;
    // Attachment 0 is the scene image that PostProcess composites; attachment 1 is the input of
    // the first blur pass.
    hdr.ColorAttachment0 = HDRColorAttachment("HDR FrameBuffer (ColorAttachment0)");
    hdr.ColorAttachment1 = HDRColorAttachment("HDR FrameBuffer (ColorAttachment1)");
    hdr.DepthAttachment.Enabled = true;
    hdr.DepthAttachment.InternalFormat = GL_DEPTH_COMPONENT;
    hdr.DepthAttachment.DataFormat = GL_DEPTH_COMPONENT;
    hdr.DepthAttachment.Type = GL_FLOAT;
    hdr.DepthAttachment.MinFilter = GL_LINEAR;
    hdr.DepthAttachment.MagFilter = GL_LINEAR;
    data.HDRFramebuffer = std::make_shared<OpenGL::GlFramebuffer>(hdr);

    FramebufferSettings pingPong;
    pingPong.Width = width;
    pingPong.Height = height;
    pingPong.ColorAttachment0 = HDRColorAttachment("PingPong_1");
    // A sample taken past the border then reads the edge texel instead of one from the opposite
    // side of the image.
    pingPong.ColorAttachment0.WrapS = GL_CLAMP_TO_EDGE;
    pingPong.ColorAttachment0.WrapT = GL_CLAMP_TO_EDGE;
    data.FirstPingPong = std::make_shared<OpenGL::GlFramebuffer>(pingPong);
    // Only the name changes, so both targets agree in size and format and Blur can alternate
    // between them.
    pingPong.ColorAttachment0.Name = "PingPong_2";
    data.SecondPingPong = std::make_shared<OpenGL::GlFramebuffer>(pingPong);

    data.Quad = CreateFullScreenQuad();
}

// A caller that copied the shared pointer from GetHDRFramebuffer still keeps that framebuffer
// alive after this.
void Renderer::Shutdown()
{
    s_Data.reset();
}

// Must come before EndScene in a frame, since Flush draws over whatever the framebuffer holds and
// doesn't clear it. The queue isn't emptied here but in EndScene, so a draw submitted between
// frames joins the next one.
void Renderer::BeginScene(const RenderCamera& camera, const DirectionalLightData& light,
                          const std::vector<PointLightData>& pointLights)
{
    if (!s_Data)
        return;
    RendererData& data = *s_Data;
    data.HDRFramebuffer->Bind();
    RenderCalls::Clear();
    data.HDRFramebuffer->Unbind();

    OpenGL::GlUniformBuffer& scene = *data.SceneBuffer;
    const glm::mat4 viewProjection = camera.Projection * glm::inverse(camera.Transform);
    scene.SetData(&viewProjection, "ViewProjection");
    const glm::vec3 cameraPosition(camera.Transform[3]);
    scene.SetData(&cameraPosition, "CameraPosition");
    const float time = static_cast<float>(Time::GetTime());
    scene.SetData(&time, "Time");

    // Struct members are written by byte offset: the struct's start plus the member's constant,
    // with 12 bytes for three floats and 4 for one. The direction sits at the start of its struct
    // and needs nothing added.
    const uint32_t directional = scene.GetElement("DirectionalLight").Offset;
    scene.SetData(&light.Direction, 12, directional);
    scene.SetData(&light.Color, 12, directional + Blocks::Scene::DirectionalLightColor);

    // Lights past the maximum are dropped in list order: of eight, the first five are sent.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(pointLights.size(), Blocks::Scene::MaxPointLights));
    // Slots from the count upwards keep what an earlier frame wrote. After a frame with three
    // lights, a frame with one leaves two old records in the buffer, so a reader must stop at this
    // count.
    scene.SetData(&count, "PointLightCount");
    for (int32_t i = 0; i < count; ++i) {
        const PointLightData& record = pointLights[i];
        const uint32_t offset = scene.GetElement(PointLightNames()[i]).Offset;
        scene.SetData(&record.Position, 12, offset + Blocks::Scene::LightPosition);
        scene.SetData(&record.Color, 12, offset + Blocks::Scene::LightColor);
        scene.SetData(&record.Constant, 4, offset + Blocks::Scene::LightConstant);
        scene.SetData(&record.Linear, 4, offset + Blocks::Scene::LightLinear);
        scene.SetData(&record.Quadratic, 4, offset + Blocks::Scene::LightQuadratic);
    }
}

// A name for which the library returns no mesh draws nothing and reports nothing here.
void Renderer::Submit(const std::string& meshName, const std::vector<std::string>& materialNames,
                      const glm::mat4& transform)
{
    if (const std::shared_ptr<Mesh> mesh = MeshLibrary::Get(meshName))
        Submit(*mesh, materialNames, transform);
}

// Pairs submesh i with material name i and gives each the same transform. With three submeshes and
// one name, submesh 0 uses that name while 1 and 2 ask the library for the default; surplus names
// are ignored.
void Renderer::Submit(const Mesh& mesh, const std::vector<std::string>& materialNames, const glm::mat4& transform)
{
    if (!mesh.GetGlMesh())
        return;
    static const std::string defaultMaterial;
    const auto& submeshes = mesh.GetGlMesh()->GetSubmeshes();
    for (size_t i = 0; i < submeshes.size(); ++i) {
        const std::shared_ptr<Material> material =
            MaterialLibrary::Get(i < materialNames.size() ? materialNames[i] : defaultMaterial);
        Submit(submeshes[i]->GetVertexArray(), material, transform);
    }
}

// The other overloads end here, so the checks that guard the queue stand in this one place.
void Renderer::Submit(const std::shared_ptr<OpenGL::GlVertexArray>& vertexArray,
                      const std::shared_ptr<Material>& material, const glm::mat4& transform)
{
    // A NaN would break the queue's ordering (it compares equal to everything);
    // a vertex array without indices has nothing for the indexed draw.
    if (!s_Data || !vertexArray || !vertexArray->GetIndexBuffer() || !material || !RenderMath::IsFinite(transform))
        return;
    RendererData& data = *s_Data;
    // The key stores raw pointers, so the owners are recorded alongside it and held until EndScene
    // has drawn the queue.
    KeepForFrame(data.KeptMaterials, material);
    KeepForFrame(data.KeptVertexArrays, vertexArray);
    data.Queue.Push(RenderKey{material.get(), vertexArray.get(), transform});
}

// Flush has to run before the kept references are cleared, because the last owner of a material or
// vertex array may be among them. The queue is emptied too, so no key with a stale pointer reaches
// the next frame.
void Renderer::EndScene()
{
    if (!s_Data)
        return;
    Flush();
    RendererData& data = *s_Data;
    data.KeptMaterials.clear();
    data.KeptVertexArrays.clear();
    data.Queue.Clear();
}

// Doesn't test s_Data itself; the caller must have done so, as EndScene does.
void Renderer::Flush()
{
    RendererData& data = *s_Data;
    data.HDRFramebuffer->Bind();
    OpenGL::GlUniformBuffer& model = *data.ModelBuffer;
    // Grouped by material, then by vertex array; each material bound once.
    data.Queue.SortAndDraw([&model](const RenderKey& key, const RenderKey* previous) {
        // There is no previous key at the first draw, so that one always binds. Materials sorted
        // as A, A, B cause two binds.
        if (!previous || previous->MaterialPtr != key.MaterialPtr)
            key.MaterialPtr->Bind();
        // A single model buffer serves all draws, so both matrices must be written before the draw
        // that uses them.
        model.SetData(&key.Transform, "Transform");
        const glm::mat3 normalMatrix = RenderMath::NormalMatrix(key.Transform);
        model.SetData(&normalMatrix, "NormalMatrix");
        // DrawIndexed ignores its array argument and draws from whatever is bound, so this bind
        // must come first.
        key.VertexArray->Bind();
        RenderCalls::DrawIndexed(*key.VertexArray, key.VertexArray->GetIndexBuffer()->GetCount());
    });
    data.Quad->Unbind();
    data.HDRFramebuffer->Unbind();
}

// Alternates horizontal and vertical passes between the two ping-pong targets. Pass 0 reads the
// scene's attachment 1 and writes the first target, pass 1 reads that and writes the second, and
// pass 2 goes back to the first. PostProcess reads the second target, so the count must be even
// and at least 2; after three passes it would hold the result of pass 1, not the last one.
void Renderer::Blur(uint32_t passes)
{
    if (!s_Data)
        return;
    RendererData& data = *s_Data;
    data.BlurShader->Bind();
    data.Quad->Bind();
    bool horizontal = true;
    bool first = true;
    for (uint32_t i = 0; i < passes; ++i) {
        data.BlurShader->SetBool("u_Horizontal", horizontal);
        // Each pass reads a texture other than the one it writes, since sampling the texture being
        // drawn to is undefined in OpenGL.
        if (horizontal) {
            data.FirstPingPong->Bind();
            if (first) {
                data.HDRFramebuffer->GetColorAttachment(1)->Bind(0);
                first = false;
            } else {
                data.SecondPingPong->GetColorAttachment(0)->Bind(0);
            }
        } else {
            data.SecondPingPong->Bind();
            data.FirstPingPong->GetColorAttachment(0)->Bind(0);
        }
        RenderCalls::DrawIndexed(*data.Quad, data.Quad->GetIndexBuffer()->GetCount());
        horizontal = !horizontal;
    }
    data.Quad->Unbind();
    data.FirstPingPong->Unbind();
}

// Call it after EndScene, when both colour attachments hold the finished scene.
void Renderer::PostProcess()
{
    if (!s_Data)
        return;
    // Runs whatever the Bloom setting says, and before the HDR shader is bound, because Blur binds
    // a shader of its own.
    Blur(BlurPasses);
    RendererData& data = *s_Data;
    OpenGL::GlShader& shader = *data.HDRShader;
    shader.Bind();
    shader.SetFloat("u_Exposure", s_Settings.Exposure);
    shader.SetBool("u_HDR", s_Settings.HDR);
    shader.SetBool("u_Bloom", s_Settings.Bloom);
    shader.SetBool("u_GammaCorrection", s_Settings.GammaCorrection);
    // The sharp scene goes to texture unit 0 and the blurred image to unit 1; the composite
    // shader's samplers must use the same numbers.
    data.HDRFramebuffer->GetColorAttachment(0)->Bind(0);
    data.SecondPingPong->GetColorAttachment(0)->Bind(1);
    data.Quad->Bind();
    RenderCalls::DrawIndexed(*data.Quad, data.Quad->GetIndexBuffer()->GetCount());
    data.Quad->Unbind();
}

// All three framebuffers take the window's size, so the one viewport set here fits the scene, blur
// and composite passes alike.
void Renderer::OnWindowResize(uint32_t width, uint32_t height)
{
    RenderCalls::SetViewport(0, 0, width, height);
    if (!s_Data)
        return;
    RendererData& data = *s_Data;
    data.HDRFramebuffer->Resize(width, height);
    data.FirstPingPong->Resize(width, height);
    data.SecondPingPong->Resize(width, height);
}

// Works without a started renderer, but Init replaces the settings, so a value set earlier is
// lost.
void Renderer::SetExposure(float exposure)
{
    s_Settings.Exposure = exposure;
    ENGINE_INFO("Renderer: exposure set to {}", exposure);
}

void Renderer::SetBrightness(float brightness)
{
    s_Brightness = brightness;
}

float Renderer::GetBrightness()
{
    return s_Brightness;
}

// Returns the live settings, so a change shows at the next PostProcess. The reference stays valid
// across Init, which assigns into the same object.
RendererSettings& Renderer::GetSettings()
{
    return s_Settings;
}

// The reference points into the renderer's record, so copy the shared pointer to keep it past
// Shutdown or another Init. It is null while no renderer is started.
const std::shared_ptr<OpenGL::GlFramebuffer>& Renderer::GetHDRFramebuffer()
{
    return s_Data ? s_Data->HDRFramebuffer : s_NoFramebuffer;
}

} // namespace Engine
