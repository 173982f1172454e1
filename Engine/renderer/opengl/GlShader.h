#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/renderer/opengl/ShaderSections.h"

namespace Engine::OpenGL {

// One OpenGL program built from one GLSL file whose stages are "#type"
// sections. A build that fails logs why and leaves the shader without a
// program (GetRendererID() == 0); it never throws.
class GlShader {
public:
    // Reads, splits and compiles the file; links unless told not to (the
    // particle systems declare their feedback varyings first, then Link).
    GlShader(const std::string& name, const std::string& filepath, bool link = true);
    virtual ~GlShader();

    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    virtual void Bind() const;
    virtual void Unbind() const;

    virtual void SetUniformBlockBinding(const std::string& blockName, uint32_t bindingPoint);
    // Takes effect at the next link.
    virtual void SetTransformFeedbackVaryings(int count, const char* const* varyings, uint32_t bufferMode);

    // Each setter looks the name up on this program at every call and sets it
    // on the program in use: bind the shader first. Unknown names are ignored.
    virtual void SetBool(const std::string& name, bool value);
    virtual void SetInt(const std::string& name, int value);
    virtual void SetIntArray(const std::string& name, const int* values, uint32_t count);
    virtual void SetFloat(const std::string& name, float value);
    virtual void SetFloat2(const std::string& name, const glm::vec2& value);
    virtual void SetFloat3(const std::string& name, const glm::vec3& value);
    virtual void SetFloat4(const std::string& name, const glm::vec4& value);
    virtual void SetMat3(const std::string& name, const glm::mat3& value);
    virtual void SetMat4(const std::string& name, const glm::mat4& value);

    // By reference: the libraries rename through it, the editor changes the
    // path through it and then calls Reload.
    virtual std::string& GetName() { return m_Name; }
    virtual std::string& GetFilepath() { return m_Filepath; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetFilepath() const { return m_Filepath; }

    // The whole file, or nothing (after logging why) when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& filepath);
    static ShaderSections PreProcess(const std::string& source);
    // Compiles and attaches every section; the first failure logs the
    // shader's name, its file, the stage and the driver's message, and leaves
    // no program.
    void Compile(const ShaderSections& sections);
    // Links the compiled stages; a failure (or a missing vertex stage, or a
    // missing fragment stage in a program that draws) logs why, naming the
    // shader and its file, and leaves no program. Does nothing without a
    // program.
    void Link();
    // Deletes the program and builds it again from the stored path.
    void Reload(bool link = true);

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    void Build(bool link);
    void DiscardProgram();
    // The stages attached so far, as GL_VERTEX_SHADER and the like.
    std::vector<uint32_t> CompiledStages() const;
    std::string StageList() const;
    // Every program needs a vertex stage, every one that draws a fragment
    // stage; logs and fails the build when one is missing.
    bool HasTheStagesItNeeds();
    // Logs what went wrong (naming the shader, its file and the stage), drops
    // the program and lists the file in the start-up report.
    void Fail(const std::string& what, const std::string& driverLog = {});
    // Says where a section's text ends early: at a NUL byte.
    void WarnOfNul(const ShaderSection& section) const;
    int UniformLocation(const std::string& name) const;

    std::vector<uint32_t> m_StageShaders;
    std::string m_Name;
    std::string m_Filepath;
    uint32_t m_RendererID = 0;
    // Transform-feedback varyings are declared: the program's output is
    // captured, not drawn.
    bool m_CapturesFeedback = false;
};

} // namespace Engine::OpenGL
