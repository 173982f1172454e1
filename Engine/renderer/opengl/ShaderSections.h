#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::OpenGL {

// One "#type" section of a shader file.
struct ShaderSection {
    uint32_t Stage = 0;     // GL_VERTEX_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, or 0
    std::string StageWord;  // as written after "#type", for messages about stage 0
    std::string Source;
    uint32_t FirstLine = 1; // the line of the file on which Source begins
};

// Sections in the order in which each stage first appears in the file; a later
// section of a stage already present replaces its source in place.
using ShaderSections = std::vector<ShaderSection>;

// Splits a shader file's text into its sections. A section begins at "#type";
// its stage word starts one character later and runs to the end of the line;
// its source starts after the line end (blank lines skipped) and runs to the
// next "#type" wherever that stands, comments included. Text before the first
// "#type" belongs to no section.
ShaderSections SplitShaderSections(std::string_view text);

// GL_VERTEX_SHADER etc. for "vertex", "geometry", "fragment"; 0 otherwise.
uint32_t ShaderStageFromWord(std::string_view word);
// "GL_VERTEX_SHADER" etc.; empty for anything else.
const char* ShaderStageName(uint32_t stage);

} // namespace Engine::OpenGL
