// A library entry may name any file as its asset's, one the game reads whole
// as something else among them: the start-up report lists a file that could
// not be used as the entry wanted with that entry, never as a file not read,
// and a file read in part stays listed as read in part beside it.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/StartupReport.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

namespace {

using Engine::StartupReport;
using Names = std::vector<std::string>;

class LibraryEntryFileReport : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        ASSERT_TRUE(Engine::SoundEngine::InitLoopback(22050));
        StartupReport::Begin();
    }
    void TearDown() override
    {
        StartupReport::Begin();
        ShaderLibrary::Clear();
        Texture2DLibrary::Clear();
        MeshLibrary::Clear();
        SoundLibrary::Clear();
        Engine::SoundEngine::Shutdown();
        GlContextTest::TearDown();
    }

    TestSupport::TempDir m_Dir;
};

struct Kind {
    const char* what;
    std::string header; // the library's first two lines
    std::function<std::string(const std::string& path)> entry;
    std::function<void(const std::string& library)> read;
};

const Kind Kinds[] = {
    {"shader", "ShaderLibrary: Untitled\nShaders:\n",
     [](const std::string& path) { return "{Shader: Odd, Path: " + path + "}"; }, ShaderLibrary::Deserialize},
    {"texture", "Texture2DLibrary: Untitled\nTextures:\n",
     [](const std::string& path) { return "{Texture: Odd, Path: " + path + ", Specification: ~}"; },
     Texture2DLibrary::Deserialize},
    {"mesh", "MeshLibrary: Untitled\nMeshes:\n",
     [](const std::string& path) { return "{Mesh: Odd, Path: " + path + ", TangentSpace: false}"; },
     MeshLibrary::Deserialize},
    {"sound", "SoundLibrary: Untitled\nSoundSources:\n",
     [](const std::string& path) { return "{SoundSource: Odd, Path: " + path + "}"; }, SoundLibrary::Deserialize},
};

} // namespace

// The start scene, read in part by its own reader, named by an entry of each
// library: the scene stays read in part, and the entry is what the game goes
// on without.
TEST_F(LibraryEntryFileReport, AReadFileAnEntryCannotUseIsListedWithTheEntry)
{
    const std::string scene = m_Dir.Write("arena.scene", "Entities: []\n").string();
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.what);
        StartupReport::Begin();
        StartupReport::ReadInPart(scene); // as the scene reader does
        const std::string library = m_Dir.Write("library.yaml", kind.header + "  - " + kind.entry(scene) + "\n").string();
        kind.read(library);
        EXPECT_EQ(StartupReport::Missing(), Names{scene + " as the " + kind.what + " \"Odd\""});
        EXPECT_EQ(StartupReport::PartlyRead(), Names{scene});
    }
}

// The rows of the report for an entry's file, each in its own report.
TEST_F(LibraryEntryFileReport, WhatEachFileIsListedAs)
{
    const std::string scene = m_Dir.Write("arena.scene", "Entities: []\n").string();
    const std::string missing = (m_Dir.Path() / "gone.glsl").string();
    const std::string library = (m_Dir.Path() / "ShaderLibrary.yaml").string();
    const std::string header = "ShaderLibrary: Untitled\nShaders:\n";
    const struct {
        const char* what;
        std::string text;
        Names missing;
        Names partlyRead;
    } rows[] = {
        {"a file read whole as a scene", header + "  - {Shader: Odd, Path: " + scene + "}\n",
         {scene + " as the shader \"Odd\""}, {}},
        {"a file that is not there", header + "  - {Shader: Odd, Path: " + missing + "}\n",
         {missing + " as the shader \"Odd\""}, {}},
        // Two entries of one name: the library is read in part, and each
        // entry names the library file itself.
        {"the library file itself, read in part",
         header + "  - {Shader: Odd, Path: " + library + "}\n  - {Shader: Odd, Path: " + library + "}\n",
         {library + " as the shader \"Odd\""}, {library}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StartupReport::Begin();
        m_Dir.Write("ShaderLibrary.yaml", row.text);
        ShaderLibrary::Deserialize(library);
        EXPECT_EQ(StartupReport::Missing(), row.missing);
        EXPECT_EQ(StartupReport::PartlyRead(), row.partlyRead);
    }
    // Outside an entry the file is named alone.
    StartupReport::Begin();
    ShaderLibrary::Load("Later", scene);
    EXPECT_EQ(StartupReport::Missing(), Names{scene});
}
