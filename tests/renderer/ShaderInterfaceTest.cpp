/*
 * Builds each shader on a live GL context and asks the linked program for its active blocks,
 * uniforms, inputs, outputs and varyings, so the checks see what the driver kept, not what the
 * source text says. EngineShaders pairs files with exact expectations, while the material shaders
 * listed in the library's YAML file are held to common rules. CheckBlocks, FixedSamplers,
 * CheckInputs, OutputLocations and CheckVaryings each read one part of a program that must already
 * be linked. Asset paths are relative, so the working directory must contain the assets folder.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glad/gl.h>
#include <yaml-cpp/yaml.h>

#include "Engine/renderer/ShaderBlocks.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/ShaderBlockCheck.h"
#include "support/GlContext.h"

// Every engine shader file, and every material shader of the shader library,
// built through GlShader and checked against the interface the code relies on:
// block bindings and member offsets, fixed sampler units, attribute locations,
// colour outputs and transform-feedback varyings.
namespace {

namespace Blocks = Engine::ShaderBlocks;

using Member = Engine::OpenGL::ShaderBlockMember;

// Size is the data size the driver reports for the block, which can be less than the buffer behind
// it. Members are pairs of offset and type; names are not compared, so renaming a member in GLSL
// alone passes.
struct BlockExpectation {
    GLint Size;
    std::vector<Member> Members;
};

// The engine's members at each binding, with the size its buffer has there.
const std::map<GLint, BlockExpectation>& ExpectedBlocks()
{
    // at() throws when the engine has no member list for a binding. The map is static, so these
    // lookups run on the first call and later calls return the same object.
    const auto members = [](GLint binding) { return Engine::OpenGL::EngineBlockMembers().at(binding); };
    static const std::map<GLint, BlockExpectation> blocks = {
        {Blocks::SceneBinding, {Blocks::Scene::Size, members(Blocks::SceneBinding)}},
        // A std140 mat3 takes three 16-byte columns: 112 bytes of the 128-byte buffer.
        {Blocks::ModelBinding, {112, members(Blocks::ModelBinding)}},
        {Blocks::MaterialBinding, {Blocks::Material::Size, members(Blocks::MaterialBinding)}},
        {Blocks::LightSpaceBinding, {Blocks::LightSpace::Size, members(Blocks::LightSpaceBinding)}},
    };
    return blocks;
}

// A table row filled in field order, where trailing fields may be left out. Samplers is a multiset
// so that two samplers of one type on the same unit stay two entries and do not pass for one.
struct ShaderCase {
    std::string Path;
    std::set<GLint> Blocks;                      // bindings the file must declare (others are errors)
    std::multiset<std::pair<GLenum, GLint>> Samplers; // fixed samplers: type and unit
    std::map<GLint, GLenum> Attributes;          // location -> type an active input must have there
    int Outputs = 0;                             // fragment outputs at locations 0 .. Outputs-1
    // Set for programs whose varyings must be named before linking, so the test links them itself.
    bool TransformFeedback = false;
};

std::string Name(const ShaderCase& c)
{
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which gives back the
    // whole path.
    return c.Path.substr(c.Path.find_last_of('/') + 1);
}

// These maps say what may be read, not what must be. The linker drops attributes a shader does not
// use, so a missing one is accepted, except at location 0.
const std::map<GLint, GLenum> MeshAttributes = {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC2}, {2, GL_FLOAT_VEC3}};
const std::map<GLint, GLenum> QuadAttributes = {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC2}};
// The same types in the same order as the varyings in CheckVaryings, which lets the output buffer
// of one update serve as the input of the next.
const std::map<GLint, GLenum> ParticleAttributes = {{0, GL_FLOAT}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC3}, {3, GL_FLOAT}};

std::vector<ShaderCase> EngineShaders()
{
    // An empty sampler list does not mean that a shader samples nothing, since FixedSamplers
    // leaves out the names that code sets. Block bindings and output counts are compared exactly,
    // so a block or output added to one of these files needs its row changed too.
    return {
        {"assets/shaders/hdr.glsl", {}, {{GL_SAMPLER_2D, 0}, {GL_SAMPLER_2D, 1}}, QuadAttributes, 1},
        {"assets/shaders/GaussianBlur.glsl", {}, {{GL_SAMPLER_2D, 0}}, QuadAttributes, 1},
        {"assets/shaders/ShadowMap.glsl", {6}, {}, {{0, GL_FLOAT_VEC3}}, 0},
        {"assets/shaders/BatchShader2D.glsl", {}, {}, {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC4}, {2, GL_FLOAT_VEC2}, {3, GL_FLOAT}}, 1},
        {"assets/shaders/Skybox.glsl", {}, {}, {{0, GL_FLOAT_VEC3}}, 2},
        {"assets/shaders/Cubemap.glsl", {0}, {}, MeshAttributes, 2},
        {"assets/shaders/ParticleSystem_update_fire.glsl", {}, {{GL_SAMPLER_1D, 0}}, ParticleAttributes, 0, true},
        {"assets/shaders/ParticleSystem_update_magicBall.glsl", {}, {{GL_SAMPLER_1D, 0}}, ParticleAttributes, 0, true},
        {"assets/shaders/ParticleSystem_billboard.glsl", {}, {{GL_SAMPLER_2D, 0}}, {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT}}, 2},
        {"assets/shaders/DefaultShader.glsl", {0, 1, 2}, {}, MeshAttributes, 2},
    };
}

// The material shaders of the library: the blocks and samplers each declares
// are checked against the shared layouts, whatever subset it uses.
std::vector<std::string> LibraryShaderPaths()
{
    // LoadFile throws if the file cannot be read, and as() throws if an entry has no path; both
    // fail the test. A missing list yields no paths, which the caller's minimum count catches.
    std::vector<std::string> paths;
    const YAML::Node file = YAML::LoadFile("assets/ShaderLibrary.yaml");
    for (const YAML::Node& entry : file["Shaders"])
        paths.push_back(entry["Path"].as<std::string>());
    return paths;
}

GLint ProgramOf(const Engine::OpenGL::GlShader& shader)
{
    return static_cast<GLint>(shader.GetRendererID());
}

// With exact set, the bindings found must equal the required ones. Otherwise further blocks are
// accepted as long as ExpectedBlocks knows their binding and their layout matches. A failed ASSERT
// leaves only this function, so the caller carries on with its other checks.
void CheckBlocks(GLuint program, const std::set<GLint>& required, bool exact)
{
    GLint blockCount = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    std::set<GLint> found;
    for (GLint block = 0; block < blockCount; ++block) {
        GLint binding = -1, size = 0, memberCount = 0;
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &memberCount);
        SCOPED_TRACE(testing::Message() << "block at binding " << binding);
        found.insert(binding);
        const auto expected = ExpectedBlocks().find(binding);
        ASSERT_NE(expected, ExpectedBlocks().end()) << "a block at a binding no buffer is attached to";
        EXPECT_EQ(size, expected->second.Size);

        std::vector<GLint> indices(memberCount);
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
        // The block query returns signed indices, while glGetActiveUniformsiv takes unsigned ones,
        // hence the copy.
        std::vector<GLuint> unsignedIndices(indices.begin(), indices.end());
        std::vector<GLint> offsets(memberCount), types(memberCount);
        glGetActiveUniformsiv(program, memberCount, unsignedIndices.data(), GL_UNIFORM_OFFSET, offsets.data());
        glGetActiveUniformsiv(program, memberCount, unsignedIndices.data(), GL_UNIFORM_TYPE, types.data());
        std::vector<Member> members;
        for (GLint i = 0; i < memberCount; ++i)
            members.emplace_back(offsets[i], static_cast<GLenum>(types[i]));
        // The driver may list members in any order, so both sides are sorted by offset and then
        // type. In a std140 block unused members stay active too, which is why the whole list can
        // be compared and not just the part a shader reads.
        std::sort(members.begin(), members.end());
        std::vector<Member> engine = expected->second.Members;
        std::sort(engine.begin(), engine.end());
        EXPECT_EQ(members, engine);
    }
    for (GLint binding : required)
        EXPECT_TRUE(found.count(binding)) << "no block at binding " << binding;
    if (exact) {
        EXPECT_EQ(found, required);
    }
}

// Types not named here count as ordinary uniforms, so FixedSamplers would skip them silently. A
// shader with another kind of sampler needs its type added.
bool IsSampler(GLenum type)
{
    return type == GL_SAMPLER_1D || type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW;
}

// Samplers outside arrays; "u_Textures" and "u_Skybox" are set by the code.
std::multiset<std::pair<GLenum, GLint>> FixedSamplers(GLuint program)
{
    std::multiset<std::pair<GLenum, GLint>> samplers;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, i, sizeof(name), nullptr, &size, &type, name);
        const std::string uniform = name;
        // The prefix test is needed because GL reports an array uniform under the name of its
        // first element, "u_Textures[0]".
        if (!IsSampler(type) || uniform.rfind("u_Textures", 0) == 0 || uniform == "u_Skybox")
            continue;
        GLint unit = -1;
        // Read before any code assigns units, so the value is the one from the shader's binding
        // qualifier, or 0 where it has none. Two samplers without a qualifier thus both appear on
        // unit 0.
        glGetUniformiv(program, glGetUniformLocation(program, name), &unit);
        samplers.emplace(type, unit);
    }
    return samplers;
}

void CheckInputs(GLuint program, const std::map<GLint, GLenum>& expected)
{
    GLint count = 0;
    glGetProgramInterfaceiv(program, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &count);
    bool positionFound = false;
    for (GLint i = 0; i < count; ++i) {
        // Both properties come back in one call, in the order given here: values[0] is the
        // location and values[1] the type.
        const GLenum properties[] = {GL_LOCATION, GL_TYPE};
        GLint values[2] = {-1, 0};
        glGetProgramResourceiv(program, GL_PROGRAM_INPUT, i, 2, properties, 2, nullptr, values);
        if (values[0] < 0)
            continue; // built-ins such as gl_VertexID
        const auto at = expected.find(values[0]);
        ASSERT_NE(at, expected.end()) << "an input at location " << values[0];
        EXPECT_EQ(static_cast<GLenum>(values[1]), at->second) << "input at location " << values[0];
        // Location 0 is the one input that must be active. A program that reads nothing there has
        // lost its first attribute, even if the remaining inputs match.
        positionFound |= values[0] == 0;
    }
    EXPECT_TRUE(positionFound) << "nothing read at location 0";
}

std::set<GLint> OutputLocations(GLuint program)
{
    std::set<GLint> locations;
    GLint count = 0;
    glGetProgramInterfaceiv(program, GL_PROGRAM_OUTPUT, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLenum property = GL_LOCATION;
        GLint location = -1;
        glGetProgramResourceiv(program, GL_PROGRAM_OUTPUT, i, 1, &property, 1, nullptr, &location);
        // Built-in outputs such as gl_FragDepth have no location and report -1, so a depth-only
        // program gives an empty set.
        if (location >= 0)
            locations.insert(location);
    }
    return locations;
}

void CheckVaryings(GLuint program)
{
    GLint count = 0, mode = 0;
    glGetProgramiv(program, GL_TRANSFORM_FEEDBACK_VARYINGS, &count);
    glGetProgramiv(program, GL_TRANSFORM_FEEDBACK_BUFFER_MODE, &mode);
    EXPECT_EQ(mode, GL_INTERLEAVED_ATTRIBS);
    // The loop below indexes a table of four, so another count has to stop here.
    ASSERT_EQ(count, 4);
    // Interleaved varyings are written one after another in this order: 1 + 3 + 3 + 1 = 8 floats,
    // or 32 bytes for each vertex. Swapping two of them would move the offsets the vertex
    // attributes read from.
    const std::pair<const char*, GLenum> expected[] = {
        {"Type", GL_FLOAT}, {"Position", GL_FLOAT_VEC3}, {"Velocity", GL_FLOAT_VEC3}, {"Power", GL_FLOAT}};
    for (GLint i = 0; i < count; ++i) {
        char name[64];
        GLsizei size = 0;
        GLenum type = 0;
        glGetTransformFeedbackVarying(program, i, sizeof(name), nullptr, &size, &type, name);
        EXPECT_STREQ(name, expected[i].first);
        EXPECT_EQ(type, expected[i].second) << name;
    }
}

} // namespace

using ShaderInterfaceTest = TestSupport::GlContextTest;

TEST_F(ShaderInterfaceTest, EngineShaderFilesMatchTheCode)
{
    for (const ShaderCase& c : EngineShaders()) {
        SCOPED_TRACE(Name(c));
        // The last argument decides whether the constructor links. Varyings take effect only at
        // the next link, so for transform feedback it must be held back until they are set.
        Engine::OpenGL::GlShader shader(Name(c), c.Path, !c.TransformFeedback);
        if (c.TransformFeedback) {
            const char* varyings[] = {"Type", "Position", "Velocity", "Power"};
            shader.SetTransformFeedbackVaryings(4, varyings, GL_INTERLEAVED_ATTRIBS);
            shader.Link();
        }
        const GLuint program = ProgramOf(shader);
        // Program 0 cannot be queried, so a shader that did not build ends the test here and later
        // rows are not tried.
        ASSERT_NE(program, 0u) << "did not build";
        CheckBlocks(program, c.Blocks, true);
        EXPECT_EQ(FixedSamplers(program), c.Samplers);
        CheckInputs(program, c.Attributes);
        // Turns the count into locations: 2 becomes {0, 1} and 0 stays empty, so a gap or an extra
        // output fails.
        std::set<GLint> outputs;
        for (int i = 0; i < c.Outputs; ++i)
            outputs.insert(i);
        EXPECT_EQ(OutputLocations(program), outputs);
        if (c.TransformFeedback)
            CheckVaryings(program);
    }
}

TEST_F(ShaderInterfaceTest, LibraryMaterialShadersMatchTheSharedBlocks)
{
    const std::vector<std::string> paths = LibraryShaderPaths();
    ASSERT_GE(paths.size(), 2u) << "a lit and an unlit material shader";
    bool shadowSampled = false;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Engine::OpenGL::GlShader shader("LibraryShader", path, true);
        const GLuint program = ProgramOf(shader);
        ASSERT_NE(program, 0u) << "did not build";
        // Bindings 0 and 1 must be present, while the material and light-space blocks are optional
        // and only have their layout checked when declared.
        CheckBlocks(program, {0, 1}, false);
        CheckInputs(program, MeshAttributes);
        EXPECT_EQ(OutputLocations(program), (std::set<GLint>{0, 1}));
        // Every fixed sampler has a unit of its own.
        std::set<GLint> units;
        for (const auto& [type, unit] : FixedSamplers(program)) {
            // insert reports false in second when the unit is already taken. Samplers of different
            // types on one unit make a draw call fail in GL, and two of the same type would read
            // the same texture.
            EXPECT_TRUE(units.insert(unit).second) << "two samplers on unit " << unit;
            // Gathered over all the paths, since one shader reading the shadow map is enough for
            // the check after the loop.
            shadowSampled |= type == GL_SAMPLER_2D_SHADOW;
        }
    }
    EXPECT_TRUE(shadowSampled) << "no material shader reads the shadow map";
}
