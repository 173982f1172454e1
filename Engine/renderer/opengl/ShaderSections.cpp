#include "Engine/renderer/opengl/ShaderSections.h"

#include <algorithm>

#include <glad/gl.h>

namespace Engine::OpenGL {

namespace {

constexpr std::string_view TypeToken = "#type";

} // namespace

uint32_t ShaderStageFromWord(std::string_view word)
{
    if (word == "vertex")
        return GL_VERTEX_SHADER;
    if (word == "geometry")
        return GL_GEOMETRY_SHADER;
    if (word == "fragment")
        return GL_FRAGMENT_SHADER;
    return 0;
}

const char* ShaderStageName(uint32_t stage)
{
    switch (stage) {
    case GL_VERTEX_SHADER: return "GL_VERTEX_SHADER";
    case GL_GEOMETRY_SHADER: return "GL_GEOMETRY_SHADER";
    case GL_FRAGMENT_SHADER: return "GL_FRAGMENT_SHADER";
    default: return "";
    }
}

ShaderSections SplitShaderSections(std::string_view text)
{
    ShaderSections sections;
    size_t position = text.find(TypeToken);
    while (position != std::string_view::npos) {
        // Every occurrence starts a section, so nothing of this one may run
        // past the next.
        size_t next = text.find(TypeToken, position + TypeToken.size());
        size_t sectionEnd = next == std::string_view::npos ? text.size() : next;

        // The word starts one separator character after the token; "#type" at
        // the very end of the text has none and gives an empty word.
        size_t wordBegin = std::min(position + TypeToken.size() + 1, sectionEnd);
        size_t lineEnd = std::min(text.find_first_of("\r\n", wordBegin), sectionEnd);
        std::string_view word = text.substr(wordBegin, lineEnd - wordBegin);

        size_t sourceBegin = std::min(text.find_first_not_of("\r\n", lineEnd), sectionEnd);
        const auto firstLine = static_cast<uint32_t>(1 + std::count(text.begin(), text.begin() + sourceBegin, '\n'));
        ShaderSection section{ShaderStageFromWord(word), std::string(word),
                              std::string(text.substr(sourceBegin, sectionEnd - sourceBegin)), firstLine};

        auto existing = std::find_if(sections.begin(), sections.end(), [&](const ShaderSection& s) {
            return s.Stage == section.Stage;
        });
        if (existing != sections.end())
            *existing = std::move(section);
        else
            sections.push_back(std::move(section));

        position = next;
    }
    return sections;
}

} // namespace Engine::OpenGL
