#pragma once

#include <cstdint>
#include <string>

namespace Engine::OpenGL {

// The names of the OpenGL constants that texture parameters take, for the
// editor. A constant outside the table gives "Not specified! (<value>)";
// GL_CLAMP_TO_BORDER is one of them.
std::string GlEnumToString(uint32_t value);

} // namespace Engine::OpenGL
