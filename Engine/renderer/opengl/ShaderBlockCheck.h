#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine::OpenGL {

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

// One member of a block the engine writes: its offset in bytes and its GLSL
// type as OpenGL names it (GL_FLOAT_VEC3, ...).
using ShaderBlockMember = std::pair<int32_t, uint32_t>;

// What the engine writes at each binding point it feeds, member by member in
// the order of their offsets, as ShaderBlocks.h lays them out.
const std::map<int32_t, std::vector<ShaderBlockMember>>& EngineBlockMembers();

} // namespace Engine::OpenGL
