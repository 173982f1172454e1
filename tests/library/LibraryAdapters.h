#pragma once

// One adapter per library that the editor saves (texture, shader, material,
// mesh), so that a test of what they share runs on each of them, and the
// fixture those tests share. The sound library, which is only read, has one
// too, for the tests of reading; it has no Make, Identity, Remove, Rename or
// Save.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

namespace LibraryTests {

using Names = std::vector<std::string>;

// What a test needs to drive one library. "Variant" makes assets that differ
// in something the library writes to its file, so replacements show.
struct Library {
    const char* Name;
    const char* SequenceKey;
    Names EntryKeys; // in the order the writer emits them
    std::string DefaultName;
    std::function<void(const TestSupport::TempDir&)> MakeDefault;
    std::function<void(const TestSupport::TempDir&, const std::string& name, int variant)> Make;
    // The asset under the name as the library file would describe it,
    // starting with the asset's own name.
    std::function<std::string(const std::string& name)> Describe;
    // An address of the asset under the name (to tell objects apart).
    std::function<const void*(const std::string& name)> Identity;
    std::function<Names()> GetNames;
    std::function<void(const std::string&)> Remove;
    std::function<void(const std::string&, const std::string&)> Rename;
    std::function<bool(const std::string&)> Save;
    std::function<void(const std::string&)> Deserialize;
    std::function<void()> ClearEntries;
    std::function<void()> Clear;
    // An entry (YAML flow map) the reader accepts, of an asset that differs
    // by variant, and one with a value of the wrong type, with what its error
    // says after the file and line (as the third entry of the file).
    std::function<std::string(const TestSupport::TempDir&, const std::string& name, int variant)> GoodEntry;
    std::string BadEntry;
    std::string BadEntryError;
};

Library TextureLibraryAdapter();
Library ShaderLibraryAdapter();
Library MaterialLibraryAdapter();
Library MeshLibraryAdapter();
Library SoundLibraryAdapter();

// The four, in the order the application starts them.
std::vector<Library> SavedLibraries();
std::string LibraryName(const ::testing::TestParamInfo<Library>& info);

void PrintTo(const Library& library, std::ostream* os);

// A GL context, the library's default made, and a folder for its files;
// every entry and the default let go at the end.
class LibraryFixture : public TestSupport::GlContextTest, public ::testing::WithParamInterface<Library> {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        GetParam().MakeDefault(m_Dir);
    }
    void TearDown() override
    {
        // Every GPU object goes while the context is there.
        GetParam().Clear();
        GlContextTest::TearDown();
    }

    void Make(const std::string& name, int variant = 0) { GetParam().Make(m_Dir, name, variant); }
    Names GetNames() { return GetParam().GetNames(); }

    std::string WriteFile(const std::vector<std::string>& entries)
    {
        std::string text = std::string(GetParam().Name) + ": Untitled\n" + GetParam().SequenceKey + ":\n";
        for (const std::string& entry : entries)
            text += "  - " + entry + "\n";
        return m_Dir.Write("library.yaml", text).string();
    }

    TestSupport::TempDir m_Dir;
};

// LibraryFixture with a start-up report of its own, begun before the test and
// begun again after it, so that what a test's reading lists is its own.
class ReportedLibraryFixture : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        Engine::StartupReport::Begin();
    }
    void TearDown() override
    {
        Engine::StartupReport::Begin();
        LibraryFixture::TearDown();
    }
};

} // namespace LibraryTests
