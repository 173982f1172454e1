/*
 * Asks the driver how a linked program lays out its uniform blocks and compares that with the
 * offsets and types the engine writes. ShaderBlockMismatch goes through the active blocks, finds
 * each one's binding point in the table from EngineBlockMembers and passes the block to
 * MemberMismatch. The first difference comes back as a sentence, and an empty string means none
 * was found. The queries need a current OpenGL context with its functions loaded.
 */
#include "Engine/renderer/opengl/ShaderBlockCheck.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <glad/gl.h>

#include "Engine/renderer/ShaderBlocks.h"

namespace Engine::OpenGL {

namespace {

namespace Blocks = ShaderBlocks;

using Member = ShaderBlockMember;

std::vector<Member> SceneMembers()
{
    namespace S = Blocks::Scene;
    std::vector<Member> members = {
        {S::ViewProjection, GL_FLOAT_MAT4},
        {S::CameraPosition, GL_FLOAT_VEC3},
        {S::Time, GL_FLOAT},
        {S::PointLightCount, GL_INT},
        {S::DirectionalLight, GL_FLOAT_VEC3},
        {S::DirectionalLight + S::DirectionalLightColor, GL_FLOAT_VEC3},
    };
    // OpenGL reports the members of an array of structures separately for each element, so every
    // light needs its own entries. Light i begins at PointLights + PointLightStride * i, and the
    // Light offsets count from there.
    for (GLint i = 0; i < static_cast<GLint>(S::MaxPointLights); ++i) {
        const GLint light = static_cast<GLint>(S::PointLights + S::PointLightStride * i);
        members.insert(members.end(), {{light + S::LightPosition, GL_FLOAT_VEC3},
                                       {light + S::LightColor, GL_FLOAT_VEC3},
                                       {light + S::LightConstant, GL_FLOAT},
                                       {light + S::LightLinear, GL_FLOAT},
                                       {light + S::LightQuadratic, GL_FLOAT}});
    }
    return members;
}

std::string TypeName(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return "a float";
    case GL_FLOAT_VEC2: return "a vec2";
    case GL_FLOAT_VEC3: return "a vec3";
    case GL_FLOAT_VEC4: return "a vec4";
    case GL_INT: return "an int";
    case GL_UNSIGNED_INT: return "a uint";
    case GL_BOOL: return "a bool";
    case GL_FLOAT_MAT3: return "a mat3";
    case GL_FLOAT_MAT4: return "a mat4";
    default: return "a value of GL type " + std::to_string(type);
    }
}

// The length OpenGL gives includes the closing null and the written count does not: "Scene" has
// length 6 and 5 written, so the last resize drops the null.
std::string BlockName(GLuint program, GLuint block)
{
    GLint length = 0;
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_NAME_LENGTH, &length);
    std::string name(static_cast<size_t>(std::max(length, 1)), '\0');
    GLsizei written = 0;
    glGetActiveUniformBlockName(program, block, length, &written, name.data());
    name.resize(static_cast<size_t>(std::max(written, 0)));
    return name;
}

// Checks one way only: each uniform the block reads must be among those written, while a written
// member the block lacks is no mismatch.
std::string MemberMismatch(GLuint program, GLuint block, const std::vector<Member>& written)
{
    GLint count = 0;
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
    if (count <= 0)
        return {};
    std::vector<GLint> indices(static_cast<size_t>(count));
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
    // The block query fills signed integers, but glGetActiveUniformsiv takes unsigned indices.
    const std::vector<GLuint> unsignedIndices(indices.begin(), indices.end());
    std::vector<GLint> offsets(indices.size()), types(indices.size());
    glGetActiveUniformsiv(program, count, unsignedIndices.data(), GL_UNIFORM_OFFSET, offsets.data());
    glGetActiveUniformsiv(program, count, unsignedIndices.data(), GL_UNIFORM_TYPE, types.data());

    std::vector<Member> read;
    for (size_t i = 0; i < indices.size(); ++i)
        read.emplace_back(offsets[i], static_cast<GLenum>(types[i]));
    // Pairs sort by offset first, so the mismatch at the lowest offset is reported, whatever order
    // the driver lists them in.
    std::sort(read.begin(), read.end());
    for (const auto& [offset, type] : read) {
        if (std::find(written.begin(), written.end(), Member{offset, type}) != written.end())
            continue;
        // The pair did not match, so this looks by offset alone to word the message: a vec4 read
        // where a vec3 is written names both types, and an offset where no member starts gives
        // "none".
        const auto there = std::find_if(written.begin(), written.end(),
                                        [offset = offset](const Member& m) { return m.first == offset; });
        return "it reads " + TypeName(type) + " at offset " + std::to_string(offset) + ", where the engine writes " +
               (there == written.end() ? std::string("none") : TypeName(there->second));
    }
    return {};
}

} // namespace

const std::map<int32_t, std::vector<ShaderBlockMember>>& EngineBlockMembers()
{
    // Built on the first call and kept, so the returned reference stays valid. The keys are
    // binding points, not block indices.
    static const std::map<int32_t, std::vector<Member>> blocks = {
        {Blocks::SceneBinding, SceneMembers()},
        {Blocks::ModelBinding, {{Blocks::Model::Transform, GL_FLOAT_MAT4}, {Blocks::Model::NormalMatrix, GL_FLOAT_MAT3}}},
        {Blocks::MaterialBinding,
         {{Blocks::Material::Ambient, GL_FLOAT_VEC3},
          {Blocks::Material::Diffuse, GL_FLOAT_VEC3},
          {Blocks::Material::Specular, GL_FLOAT_VEC3},
          {Blocks::Material::Shininess, GL_FLOAT}}},
        {Blocks::LightSpaceBinding, {{Blocks::LightSpace::LightSpaceMatrix, GL_FLOAT_MAT4}}},
    };
    return blocks;
}

// Call it after linking and after any change of block bindings, since it reads the bindings as
// they are now.
std::string ShaderBlockMismatch(uint32_t program)
{
    if (program == 0)
        return {};
    GLint blockCount = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    for (GLuint block = 0; block < static_cast<GLuint>(std::max(blockCount, 0)); ++block) {
        GLint binding = -1;
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
        const std::string which =
            "its uniform block \"" + BlockName(program, block) + "\" at binding " + std::to_string(binding);
        // The name serves only the message. A block given no binding has binding 0 and is compared
        // with whatever the table holds there.
        const auto engine = EngineBlockMembers().find(binding);
        if (engine == EngineBlockMembers().end())
            return which + " is fed by no buffer of the engine (it reads zeros)";
        const std::string mismatch = MemberMismatch(program, block, engine->second);
        if (!mismatch.empty())
            return which + " does not match the engine's: " + mismatch;
    }
    return {};
}

} // namespace Engine::OpenGL
