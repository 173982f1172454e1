#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Whether a linked program's uniform blocks lie where the engine writes its
// blocks (ShaderBlocks.h): each block at a binding the engine feeds, and each
// of its members at an offset and of a type the engine writes there. A shader
// whose block was edited out of step reads zeros or other values than meant,
// and draws black, without any error from OpenGL.
//
// Empty when everything matches; otherwise the first mismatch in words, as in
// "its uniform block \"Material\" at binding 2 does not match the engine's:
// it reads a float at offset 40, where the engine writes none".
std::string ShaderBlockMismatch(uint32_t program);

} // namespace Engine
