// Splitting a shader file's text into its "#type" sections.
#include <string_view>

#include "Engine/renderer/opengl/ShaderSections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Engine::OpenGL::ShaderSection& section : Engine::OpenGL::SplitShaderSections(text)) {
        // Every section's source is a piece of the text.
        if (section.Source.size() > size)
            __builtin_trap();
        Engine::OpenGL::ShaderStageName(section.Stage);
    }
    return 0;
}
