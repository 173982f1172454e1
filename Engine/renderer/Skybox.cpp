#include "Engine/renderer/Skybox.h"

#include <string>
#include <vector>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/opengl/GlCubeTexture.h"
#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/renderer/opengl/Submesh.h"

namespace Engine {

namespace {

// Face i goes to +X + i: right, left, bottom (+Y), top (-Y), front, back.
const std::vector<std::string> FaceFiles = {
    "assets/textures/skybox/right.jpg", "assets/textures/skybox/left.jpg",  "assets/textures/skybox/bottom.jpg",
    "assets/textures/skybox/top.jpg",   "assets/textures/skybox/front.jpg", "assets/textures/skybox/back.jpg",
};

// Draws the first submesh's vertices in order: the GPU mesh gives every face
// corner its own vertex, so this is exactly that submesh.
void DrawFirstSubmesh(const std::string& meshName)
{
    const std::shared_ptr<Mesh> mesh = MeshLibrary::Get(meshName);
    if (!mesh || !mesh->GetGlMesh())
        return;
    const auto& submeshes = mesh->GetGlMesh()->GetSubmeshes();
    if (submeshes.empty())
        return;
    const auto& vertexArray = submeshes[0]->GetVertexArray();
    if (!vertexArray || !vertexArray->GetIndexBuffer())
        return;
    vertexArray->Bind();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexArray->GetIndexBuffer()->GetCount()));
}

} // namespace

Skybox::Skybox()
{
    m_SkyboxShader = std::make_shared<OpenGL::GlShader>("SkyboxShader", "assets/shaders/Skybox.glsl", true);
    m_SkyboxShader->Bind();
    m_SkyboxShader->SetFloat("u_Brightness", Renderer::GetBrightness());

    m_CubemapShader = std::make_shared<OpenGL::GlShader>("CubemapShader", "assets/shaders/Cubemap.glsl", true);

    // A face that cannot be read is logged by the cube texture and shows white.
    m_CubeTexture = std::make_shared<OpenGL::GlCubeTexture>("Skybox", FaceFiles);
}

glm::mat4 Skybox::ShowcaseModelMatrix()
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(20.5f, 2.7f, -4.0f)) *
           glm::rotate(glm::mat4(1.0f), -1.0f, glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
}

void Skybox::Draw(const RenderCamera& camera)
{
    const glm::mat4 view = glm::inverse(camera.Transform);
    const glm::mat4& projection = camera.Projection;

    m_CubemapShader->Bind();
    m_CubemapShader->SetInt("u_Skybox", 0);
    m_CubemapShader->SetMat4("u_Model", ShowcaseModelMatrix());
    m_CubemapShader->SetMat4("u_View", view);
    m_CubemapShader->SetMat4("u_Projection", projection);
    m_CubeTexture->Bind(0);
    DrawFirstSubmesh("Knight");

    RenderCalls::SetCullFace(GL_FRONT);

    // The sky turns with the camera but never moves with it.
    glm::mat4 viewSky = glm::mat4(glm::mat3(view));
    m_SkyboxShader->Bind();
    m_SkyboxShader->SetInt("u_Skybox", 0);
    m_SkyboxShader->SetMat4("u_View", viewSky);
    m_SkyboxShader->SetMat4("u_Projection", projection);
    m_CubeTexture->Bind(0);
    DrawFirstSubmesh("Cube");

    RenderCalls::SetCullFace(GL_BACK);
    glBindVertexArray(0);
}

} // namespace Engine
