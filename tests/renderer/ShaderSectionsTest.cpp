/*
 * Feeds shader texts to SplitShaderSections and compares the returned list, in order, with the
 * stage, stage word and source expected for each section. It is pure string work: the GL header
 * supplies the stage constants and no context is needed.
 */
#include <gtest/gtest.h>

#include <glad/gl.h>

#include "Engine/renderer/opengl/ShaderSections.h"

using Engine::OpenGL::ShaderSections;
using Engine::OpenGL::SplitShaderSections;

namespace {

// A stage of 0 stands for a word that names no known stage. The word is still kept as written, for
// instance "vertex shader".
struct Expected {
    uint32_t stage;
    std::string word;
    std::string source;
};

// The size check comes first so that the loop cannot index past the result. On failure it leaves
// only this helper, and the remaining cases still run.
void ExpectSections(const ShaderSections& sections, const std::vector<Expected>& expected)
{
    ASSERT_EQ(sections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sections[i].Stage, expected[i].stage);
        EXPECT_EQ(sections[i].StageWord, expected[i].word);
        EXPECT_EQ(sections[i].Source, expected[i].source);
    }
}

} // namespace

TEST(ShaderSectionsTest, SplitsFilesIntoStages)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> sections;
    };
    // Line ends directly after the stage line are dropped, so "\r\n\r\nV\r\n" leaves "V\r\n",
    // while those within or after the source are kept. A repeated stage keeps its first position
    // but takes the later source: F1, V, F2 gives F2, V. Two sections with unknown stages likewise
    // leave one entry, the later one.
    const Case cases[] = {
        {"LF", "#type vertex\nV\n#type fragment\nF\n",
         {{GL_VERTEX_SHADER, "vertex", "V\n"}, {GL_FRAGMENT_SHADER, "fragment", "F\n"}}},
        {"CRLF and blank lines", "#type vertex\r\n\r\nV\r\n#type geometry\r\nG\r\n",
         {{GL_VERTEX_SHADER, "vertex", "V\r\n"}, {GL_GEOMETRY_SHADER, "geometry", "G\r\n"}}},
        {"text before the first section", "// licence\n#version 450\n#type fragment\nF",
         {{GL_FRAGMENT_SHADER, "fragment", "F"}}},
        {"#type inside a comment ends the section", "#type vertex\nV // see #type fragment\nF\n",
         {{GL_VERTEX_SHADER, "vertex", "V // see "}, {GL_FRAGMENT_SHADER, "fragment", "F\n"}}},
        {"order of first appearance, later section replaces in place",
         "#type fragment\nF1\n#type vertex\nV\n#type fragment\nF2\n",
         {{GL_FRAGMENT_SHADER, "fragment", "F2\n"}, {GL_VERTEX_SHADER, "vertex", "V\n"}}},
        {"two blanks or capitals are no stage", "#type  vertex\nA\n#type Fragment\nB\n",
         {{0, "Fragment", "B\n"}}},
        {"trailing text on the stage line", "#type vertex shader\nV\n", {{0, "vertex shader", "V\n"}}},
        {"any one separator", "#type\tvertex\nV", {{GL_VERTEX_SHADER, "vertex", "V"}}},
        {"no #type", "void main() {}\n", {}},
        {"empty file", "", {}},
        {"#type at the end of the file", "#type vertex\nV\n#type", {{GL_VERTEX_SHADER, "vertex", "V\n"}, {0, "", ""}}},
        {"#type and separator at the end", "#type ", {{0, "", ""}}},
        {"stage word without source", "#type fragment", {{GL_FRAGMENT_SHADER, "fragment", ""}}},
        {"stage line and line ends only", "#type fragment\r\n\r\n", {{GL_FRAGMENT_SHADER, "fragment", ""}}},
        {"#type right after the stage line", "#type vertex\n#type fragment\nF",
         {{GL_VERTEX_SHADER, "vertex", ""}, {GL_FRAGMENT_SHADER, "fragment", "F"}}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, and the trace inside ExpectSections adds the index
        // of the section.
        SCOPED_TRACE(c.what);
        ExpectSections(SplitShaderSections(c.text), c.sections);
    }
}
