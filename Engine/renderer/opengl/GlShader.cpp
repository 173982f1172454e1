#include "Engine/renderer/opengl/GlShader.h"

#include <algorithm>

#include <glad/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/opengl/ShaderBlockCheck.h"

namespace Engine::OpenGL {

namespace {

// The engine's shaders are a few kilobytes of text each.
constexpr FileLimit ShaderFiles{Megabytes(4), "a shader file"};

// The driver's info log of a shader or program; "" when it gives none.
template <typename GetLength, typename GetLog>
std::string InfoLog(uint32_t object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    log.resize(static_cast<size_t>(std::max(written, 0)));
    return log;
}

} // namespace

GlShader::GlShader(const std::string& name, const std::string& filepath, bool link)
    : m_Name(name), m_Filepath(filepath)
{
    Build(link);
}

GlShader::~GlShader()
{
    DiscardProgram();
}

void GlShader::Bind() const
{
    glUseProgram(m_RendererID);
}

void GlShader::Unbind() const
{
    glUseProgram(0);
}

void GlShader::SetUniformBlockBinding(const std::string& blockName, uint32_t bindingPoint)
{
    if (m_RendererID == 0)
        return;
    GLuint index = glGetUniformBlockIndex(m_RendererID, blockName.c_str());
    if (index != GL_INVALID_INDEX)
        glUniformBlockBinding(m_RendererID, index, bindingPoint);
}

void GlShader::SetTransformFeedbackVaryings(int count, const char* const* varyings, uint32_t bufferMode)
{
    if (m_RendererID == 0)
        return;
    m_CapturesFeedback = count > 0;
    glTransformFeedbackVaryings(m_RendererID, count, varyings, bufferMode);
}

int GlShader::UniformLocation(const std::string& name) const
{
    // A shader without a program has no uniforms. -1 (unknown) is skipped
    // rather than passed on, which OpenGL would ignore too but flag as an
    // error when no program is in use.
    if (m_RendererID == 0)
        return -1;
    return glGetUniformLocation(m_RendererID, name.c_str());
}

void GlShader::SetBool(const std::string& name, bool value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform1i(location, value ? 1 : 0);
}

void GlShader::SetInt(const std::string& name, int value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform1i(location, value);
}

void GlShader::SetIntArray(const std::string& name, const int* values, uint32_t count)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform1iv(location, static_cast<GLsizei>(count), values);
}

void GlShader::SetFloat(const std::string& name, float value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void GlShader::SetFloat2(const std::string& name, const glm::vec2& value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform2fv(location, 1, glm::value_ptr(value));
}

void GlShader::SetFloat3(const std::string& name, const glm::vec3& value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform3fv(location, 1, glm::value_ptr(value));
}

void GlShader::SetFloat4(const std::string& name, const glm::vec4& value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniform4fv(location, 1, glm::value_ptr(value));
}

void GlShader::SetMat3(const std::string& name, const glm::mat3& value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void GlShader::SetMat4(const std::string& name, const glm::mat4& value)
{
    int location = UniformLocation(name);
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

std::optional<std::string> GlShader::ReadFile(const std::string& filepath)
{
    RegularFile file(filepath, ShaderFiles);
    std::optional<std::string> text = file.ReadText();
    if (text)
        return text;
    const RegularFile::Problem problem = file.GetProblem();
    if (problem == RegularFile::Problem::Missing || problem == RegularFile::Problem::CannotOpen)
        ENGINE_ERROR("Could not open file '{0}': {1}", filepath, file.Reason());
    else
        ENGINE_ERROR("Could not read from file '{0}': {1}", filepath, file.Reason());
    StartupReport::NotRead(filepath);
    return std::nullopt;
}

ShaderSections GlShader::PreProcess(const std::string& source)
{
    return SplitShaderSections(source);
}

void GlShader::Compile(const ShaderSections& sections)
{
    DiscardProgram();
    m_RendererID = glCreateProgram();
    m_CapturesFeedback = false;
    ENGINE_TRACE("Compile Shader: {}", m_Name);

    for (const ShaderSection& section : sections) {
        if (section.Stage == 0) {
            Fail("unknown shader stage '" + section.StageWord + "' after \"#type\"");
            return;
        }
        ENGINE_TRACE("\tCompile {}...", ShaderStageName(section.Stage));
        WarnOfNul(section);

        GLuint shader = glCreateShader(section.Stage);
        const GLchar* source = section.Source.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);

        GLint status = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        if (status != GL_TRUE) {
            std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
            glDeleteShader(shader);
            // A program of the stages compiled so far would link "successfully"
            // on some drivers and draw garbage; a failed build has no program.
            Fail(std::string("its ") + ShaderStageName(section.Stage) + " stage does not compile", log);
            return;
        }
        glAttachShader(m_RendererID, shader);
        m_StageShaders.push_back(shader);
    }
}

void GlShader::Link()
{
    if (m_RendererID == 0)
        return;
    ENGINE_TRACE("Link Shader: {}", m_Name);
    if (!HasTheStagesItNeeds())
        return;
    glLinkProgram(m_RendererID);
    GLint status = GL_FALSE;
    glGetProgramiv(m_RendererID, GL_LINK_STATUS, &status);

    if (status == GL_TRUE) {
        for (uint32_t shader : m_StageShaders) {
            glDetachShader(m_RendererID, shader);
            glDeleteShader(shader);
        }
        m_StageShaders.clear();
        // The program is kept: it links and may draw in part. But the driver
        // says nothing of a block out of step with the engine's buffers.
        const std::string mismatch = ShaderBlockMismatch(m_RendererID);
        if (!mismatch.empty()) {
            ENGINE_WARN("Shader '{0}' from '{1}': {2}; what it draws is black or wrong", m_Name, m_Filepath, mismatch);
            StartupReport::ReadInPart(m_Filepath);
        }
        return;
    }

    std::string log = InfoLog(m_RendererID, glGetProgramiv, glGetProgramInfoLog);
    Fail("its stages " + StageList() + " do not link", log);
}

void GlShader::Reload(bool link)
{
    DiscardProgram();
    Build(link);
}

void GlShader::Build(bool link)
{
    std::optional<std::string> text = ReadFile(m_Filepath);
    if (!text)
        return;
    ShaderSections sections = PreProcess(*text);
    if (sections.empty()) {
        Fail("the file has no \"#type\" section");
        return;
    }
    Compile(sections);
    if (link)
        Link();
}

std::vector<uint32_t> GlShader::CompiledStages() const
{
    std::vector<uint32_t> stages;
    for (uint32_t shader : m_StageShaders) {
        GLint stage = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &stage);
        stages.push_back(static_cast<uint32_t>(stage));
    }
    return stages;
}

std::string GlShader::StageList() const
{
    std::string list;
    for (uint32_t stage : CompiledStages())
        list += (list.empty() ? "" : ", ") + std::string(ShaderStageName(stage));
    return list;
}

bool GlShader::HasTheStagesItNeeds()
{
    // Without a vertex stage nothing is drawn; without a fragment stage a
    // drawing program links but writes undefined colours (white on Mesa).
    // Only a program whose output is captured by transform feedback draws
    // nothing and so needs no fragment stage.
    const std::vector<uint32_t> stages = CompiledStages();
    auto has = [&](uint32_t stage) { return std::find(stages.begin(), stages.end(), stage) != stages.end(); };
    if (!has(GL_VERTEX_SHADER)) {
        Fail("it has no GL_VERTEX_SHADER stage (a \"#type vertex\" section), which every program needs");
        return false;
    }
    if (!m_CapturesFeedback && !has(GL_FRAGMENT_SHADER)) {
        Fail("it has no GL_FRAGMENT_SHADER stage (a \"#type fragment\" section), which a program that draws "
             "needs");
        return false;
    }
    return true;
}

void GlShader::WarnOfNul(const ShaderSection& section) const
{
    // The source is handed over as a C string: a NUL byte ends it, and the
    // driver then complains of whatever is missing after it ("lacks main").
    const size_t nul = section.Source.find('\0');
    if (nul == std::string::npos)
        return;
    const auto line = section.FirstLine +
                      std::count(section.Source.begin(), section.Source.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    ENGINE_WARN("Shader '{0}' from '{1}': its {2} stage ends at a NUL byte on line {3}, and the compiler reads nothing "
                "after it",
                m_Name, m_Filepath, ShaderStageName(section.Stage), line);
    StartupReport::ReadInPart(m_Filepath);
}

void GlShader::Fail(const std::string& what, const std::string& driverLog)
{
    DiscardProgram();
    // Drivers end their logs with a line feed; the log line ends itself.
    std::string log = driverLog;
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == ' '))
        log.pop_back();
    if (log.empty())
        ENGINE_ERROR("Shader '{0}' from '{1}': {2}", m_Name, m_Filepath, what);
    else
        ENGINE_ERROR("Shader '{0}' from '{1}': {2}: {3}", m_Name, m_Filepath, what, log);
    // A shader that cannot draw is a file the game could not read.
    StartupReport::NotRead(m_Filepath);
}

void GlShader::DiscardProgram()
{
    for (uint32_t shader : m_StageShaders)
        glDeleteShader(shader);
    m_StageShaders.clear();
    if (m_RendererID != 0)
        glDeleteProgram(m_RendererID);
    m_RendererID = 0;
}

} // namespace Engine::OpenGL
