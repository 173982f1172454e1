// What a library reader passes over: an entry it skips, whatever the reason,
// and a key it does not know or finds twice, at any level of the file. Each is said once,
// with the file, its line and the entry; the file counts as read in part; and
// a save over it keeps the file byte for byte as "<file>.bak" and writes every
// entry that was read.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "LibraryAdapters.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Engine::StartupReport;
using LibraryTests::Library;
using LibraryTests::Names;

Library ByName(const std::string& name)
{
    for (const Library& library : LibraryTests::SavedLibraries())
        if (library.Name == name)
            return library;
    return LibraryTests::SoundLibraryAdapter();
}

std::vector<Library> AllFive()
{
    std::vector<Library> all = LibraryTests::SavedLibraries();
    all.push_back(LibraryTests::SoundLibraryAdapter());
    return all;
}

// The flow map of an entry with one more key in it.
std::string WithKey(const std::string& entry, const std::string& key)
{
    return entry.substr(0, entry.size() - 1) + ", " + key + "}";
}

std::string Header(const Library& l)
{
    return std::string(l.Name) + ": Untitled\n" + l.SequenceKey + ":\n";
}

// Each row reads one file into its library, on one GL context; the start-up
// report is the row's own.
class LibraryPassedOver : public TestSupport::GlContextTest {
protected:
    void TearDown() override
    {
        StartupReport::Begin();
        GlContextTest::TearDown();
    }

    // Reads the file with the library's default made, and lets go of
    // everything after `check`.
    void ReadWith(const Library& l, const std::string& path, const std::function<void()>& check)
    {
        l.MakeDefault(m_Dir);
        StartupReport::Begin();
        l.Deserialize(path);
        check();
        l.Clear();
    }

    TestSupport::TempDir m_Dir;
};

struct SkippedRow {
    const char* Kind; // the library's name
    const char* Why;
    std::string Entry; // the second entry, on line 4
    std::string Said;  // the error, after "<library>: <file>:4: "
    std::vector<std::string> Ignored = {}; // warnings, after "<library>: <file>:"
};

const std::string MaterialValues = "Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], "
                                   "Shininess: 2";

// An entry between two that read: it is skipped, with its line and name (or
// only its place when it has none) and the reason; the entries around it are
// read, and the file is listed as read in part.
TEST_F(LibraryPassedOver, EveryEntrySkippedIsSaidWithItsLineAndNameAndTheFileIsReadInPart)
{
    const std::string merged = "it takes keys through the merge key \"<<\", and merge keys are not read";
    const std::vector<SkippedRow> rows = {
        {"MeshLibrary", "no name", "{Path: rock.obj, TangentSpace: false}",
         "entry 2 is skipped: the entry has no \"Mesh\""},
        {"MeshLibrary", "no path", "{Mesh: Rock, TangentSpace: false}",
         "entry 2 \"Rock\" is skipped: the entry has no \"Path\""},
        {"MeshLibrary", "a plain value", "Rock", "entry 2 is skipped: it is not a map of keys and values"},
        {"MeshLibrary", "a merge key", "{<<: *first, Mesh: Rock}", "entry 2 \"Rock\" is skipped: " + merged},
        {"ShaderLibrary", "its path key misspelt", "{Shader: Lit, Pth: lit.glsl}",
         "entry 2 \"Lit\" is skipped: the entry has no \"Path\"",
         {":4: entry 2 \"Lit\": the key \"Pth\" is not known; it is ignored"}},
        {"ShaderLibrary", "a name that is not a text", "{Shader: {first: Lit}, Path: lit.glsl}",
         "entry 2 is skipped: \"Shader\" is not a text"},
        {"ShaderLibrary", "a null", "~", "entry 2 is skipped: it is not a map of keys and values"},
        {"MaterialLibrary", "a colour missing",
         "{Material: Red, Shader: S, Ambient: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}",
         "entry 2 \"Red\" is skipped: the entry has no \"Diffuse\""},
        {"MaterialLibrary", "a colour misspelt",
         "{Material: Red, Shader: S, Ambient: [1, 1, 1], Difuse: [1, 0, 0], Specular: [1, 1, 1], Shininess: 2}",
         "entry 2 \"Red\" is skipped: the entry has no \"Diffuse\"",
         {":4: entry 2 \"Red\": the key \"Difuse\" is not known; it is ignored"}},
        {"MaterialLibrary", "a merge key", "{<<: *first, Material: Red}", "entry 2 \"Red\" is skipped: " + merged},
        {"MaterialLibrary", "a merge key in its texture slots",
         "{Material: Red, " + MaterialValues + ", Textures: {<<: {0: Wood}}}",
         "entry 2 \"Red\" is skipped: " + merged},
        {"MaterialLibrary", "a sequence", "[Material, Red]", "entry 2 is skipped: it is not a map of keys and values"},
        {"Texture2DLibrary", "no Specification block", "{Texture: Wood, Path: wood.png}",
         "entry 2 \"Wood\" is skipped: the entry has no \"Specification\""},
        {"Texture2DLibrary", "a merge key in its Specification block",
         "{Texture: Wood, Path: wood.png, Specification: {<<: {Wrap_S: 33071}}}",
         "entry 2 \"Wood\" is skipped: " + merged},
        {"Texture2DLibrary", "a value of the wrong type", "{Texture: Wood, Path: wood.png, Specification: {Mipmaps: often}}",
         "entry 2 \"Wood\" is skipped: \"Mipmaps\" of \"Specification\" is not true or false"},
        {"SoundLibrary", "no name", "{Path: zap.wav}", "entry 2 is skipped: the entry has no \"SoundSource\""},
        {"SoundLibrary", "no path", "{SoundSource: Zap, Volume: 0.5}",
         "entry 2 \"Zap\" is skipped: the entry has no \"Path\""},
        {"SoundLibrary", "a merge key", "{<<: *first, SoundSource: Zap}", "entry 2 \"Zap\" is skipped: " + merged},
        {"SoundLibrary", "a volume that is not a number", "{SoundSource: Zap, Path: zap.wav, Volume: loud}",
         "entry 2 \"Zap\" is skipped: \"Volume\" is not a number"},
    };
    for (const SkippedRow& row : rows) {
        SCOPED_TRACE(std::string(row.Kind) + ": " + row.Why);
        const Library l = ByName(row.Kind);
        const std::string path = m_Dir
                                     .Write("library.yaml", Header(l) + "  - &first " + l.GoodEntry(m_Dir, "First", 0) +
                                                                "\n  - " + row.Entry + "\n  - " +
                                                                l.GoodEntry(m_Dir, "Last", 1) + "\n")
                                     .string();
        TestSupport::LogCapture log;
        ReadWith(l, path, [&] {
            const std::string at = std::string(row.Kind) + ": " + path;
            EXPECT_EQ(log.Errors(), std::vector<std::string>{at + ":4: " + row.Said}) << log.Text();
            std::vector<std::string> ignored;
            for (const std::string& said : row.Ignored)
                ignored.push_back(at + said);
            EXPECT_EQ(log.Lines(spdlog::level::warn), ignored) << log.Text();
            EXPECT_EQ(l.GetNames(), (Names{"First", "Last"}));
            EXPECT_EQ(StartupReport::PartlyRead(), Names{path});
            EXPECT_TRUE(StartupReport::Missing().empty());
        });
    }
}

struct IgnoredRow {
    std::string Kind; // the library's name
    std::string Where;
    // The file, made from the entries the library's adapter writes.
    std::function<std::string(const Library&, const TestSupport::TempDir&)> File;
    std::vector<std::string> Said; // warnings, after "<library>: <file>"
    Names Read;
    bool Missing = false; // the file counts as not read (which includes in part)
    std::string Torch = {}; // what the entry "Torch" holds as Describe gives it, when checked
};

// A key the reader does not know, a known key given a second time and a
// library's name other than the one a save writes are ignored (the entries
// are read as without them) and said once, with the line and entry; the file
// is listed as read in part.
TEST_F(LibraryPassedOver, EveryKeyNotKnownIsSaidWithItsLineAndTheFileIsReadInPart)
{
    std::vector<IgnoredRow> rows;
    for (const Library& library : AllFive()) {
        const std::string name = library.Name;
        rows.push_back({name, "in an entry",
                        [](const Library& l, const TestSupport::TempDir& dir) {
                            return Header(l) + "  - " + WithKey(l.GoodEntry(dir, "Torch", 0), "Colour: red") + "\n";
                        },
                        {":3: entry 1 \"Torch\": the key \"Colour\" is not known; it is ignored"},
                        {"Torch"}});
        rows.push_back({name, "at the top",
                        [](const Library& l, const TestSupport::TempDir& dir) {
                            return "Author: me\n" + Header(l) + "  - " + l.GoodEntry(dir, "Torch", 0) + "\n";
                        },
                        {":1: the key \"Author\" is not known; it is ignored"},
                        {"Torch"}});
        // The YAML library keeps both pairs of a key given twice; a lookup
        // finds the first, so the second is never read.
        rows.push_back({name, "a key of an entry given twice",
                        [](const Library& l, const TestSupport::TempDir& dir) {
                            return Header(l) + "  - " + WithKey(l.GoodEntry(dir, "Torch", 0), l.EntryKeys[0] + ": Lamp") +
                                   "\n";
                        },
                        {":3: entry 1 \"Torch\": a second \"" + library.EntryKeys[0] +
                         "\" is ignored; only the first is read"},
                        {"Torch"}});
        rows.push_back({name, "the sequence given twice",
                        [](const Library& l, const TestSupport::TempDir& dir) {
                            return Header(l) + "  - " + l.GoodEntry(dir, "Torch", 0) + "\n" + l.SequenceKey +
                                   ":\n  - " + l.GoodEntry(dir, "Lamp", 1) + "\n";
                        },
                        {":4: a second \"" + std::string(library.SequenceKey) + "\" is ignored; only the first is read"},
                        {"Torch"}});
        rows.push_back({name, "the library named",
                        [](const Library& l, const TestSupport::TempDir& dir) {
                            return std::string(l.Name) + ": Dungeon\n" + l.SequenceKey + ":\n  - " +
                                   l.GoodEntry(dir, "Torch", 0) + "\n";
                        },
                        {":1: the value of \"" + name + "\" is not read; a save writes \"Untitled\" there"},
                        {"Torch"}});
    }
    rows.push_back({"ShaderLibrary", "the library's name a map",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return "ShaderLibrary:\n  Title: Dungeon\nShaders:\n  - " + l.GoodEntry(dir, "Torch", 0) + "\n";
                    },
                    {":2: the value of \"ShaderLibrary\" is not read; a save writes \"Untitled\" there"},
                    {"Torch"}});
    rows.push_back({"Texture2DLibrary", "a key of the Specification block given twice",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        std::string entry = l.GoodEntry(dir, "Torch", 0);
                        entry.replace(entry.find("Specification: {}"), 17,
                                      "Specification: {Wrap_S: 33071, Wrap_S: 10497}");
                        return Header(l) + "  - " + entry + "\n";
                    },
                    {":3: entry 1 \"Torch\": a second \"Wrap_S\" in \"Specification\" is ignored; only the first is "
                     "read"},
                    {"Torch"}});
    rows.push_back({"MaterialLibrary", "a texture slot and a value given twice",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return Header(l) + "  - " +
                               WithKey(l.GoodEntry(dir, "Torch", 0), "Textures: {0: A, 0: B}, Shader: Later") + "\n";
                    },
                    {":3: entry 1 \"Torch\": a second \"Shader\" is ignored; only the first is read",
                     ":3: entry 1 \"Torch\": a second \"0\" in \"Textures\" replaces the first; only the last is read"},
                    {"Torch"},
                    false,
                    "Torch|S0|[[1, 1, 1], [1, 1, 1], [1, 1, 1], 2]|0=B"});
    rows.push_back({"Texture2DLibrary", "in the Specification block",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        std::string entry = l.GoodEntry(dir, "Torch", 0);
                        entry.replace(entry.find("Specification: {}"), 17, "Specification: {Wrap_S: 33071, Wrap_X: 1}");
                        return Header(l) + "  - " + entry + "\n";
                    },
                    {":3: entry 1 \"Torch\": the key \"Wrap_X\" in \"Specification\" is not known; it is ignored"},
                    {"Torch"}});
    // Two entries that take one map through an alias: one place of the file.
    rows.push_back({"Texture2DLibrary", "in a Specification block two entries share",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        std::string first = l.GoodEntry(dir, "Torch", 0), second = l.GoodEntry(dir, "Lamp", 1);
                        first.replace(first.find("Specification: {}"), 17, "Specification: &shared {Wrap_X: 1}");
                        second.replace(second.find("Specification: {}"), 17, "Specification: *shared");
                        return Header(l) + "  - " + first + "\n  - " + second + "\n";
                    },
                    {":3: entry 1 \"Torch\": the key \"Wrap_X\" in \"Specification\" is not known; it is ignored"},
                    {"Lamp", "Torch"}});
    rows.push_back({"MaterialLibrary", "in two entries, each",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return Header(l) + "  - " + WithKey(l.GoodEntry(dir, "Torch", 0), "Colour: red") + "\n  - " +
                               WithKey(l.GoodEntry(dir, "Lamp", 0), "Colour: blue") + "\n";
                    },
                    {":3: entry 1 \"Torch\": the key \"Colour\" is not known; it is ignored",
                     ":4: entry 2 \"Lamp\": the key \"Colour\" is not known; it is ignored"},
                    {"Lamp", "Torch"}});
    rows.push_back({"MeshLibrary", "a key that is not a name",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return Header(l) + "  - " + WithKey(l.GoodEntry(dir, "Torch", 0), "[a, b]: 1") + "\n";
                    },
                    {":3: entry 1 \"Torch\": a key that is not a name is ignored"},
                    {"Torch"}});
    rows.push_back({"MaterialLibrary", "a merge key at the top",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return "<<: {Author: me}\n" + Header(l) + "  - " + l.GoodEntry(dir, "Torch", 0) + "\n";
                    },
                    {":1: the merge key \"<<\" is not read; what it would bring in is ignored"},
                    {"Torch"}});
    // A misspelt sequence key leaves the library empty: the file is not read.
    rows.push_back({"ShaderLibrary", "the sequence key misspelt",
                    [](const Library& l, const TestSupport::TempDir& dir) {
                        return "ShaderLibrary: Untitled\nShader:\n  - " + l.GoodEntry(dir, "Torch", 0) + "\n";
                    },
                    {":2: the key \"Shader\" is not known; it is ignored",
                     " holds no \"Shaders\" entries: the library has no entries, so every name asked of it gets its "
                     "default"},
                    {},
                    true});

    for (const IgnoredRow& row : rows) {
        SCOPED_TRACE(row.Kind + ": " + row.Where);
        const Library l = ByName(row.Kind);
        const std::string path = m_Dir.Write("library.yaml", row.File(l, m_Dir)).string();
        TestSupport::LogCapture log;
        ReadWith(l, path, [&] {
            std::vector<std::string> said;
            for (const std::string& text : row.Said)
                said.push_back(row.Kind + ": " + path + text);
            EXPECT_EQ(log.Warnings(), said) << log.Text();
            EXPECT_EQ(l.GetNames(), row.Read);
            EXPECT_EQ(StartupReport::PartlyRead(), row.Missing ? Names{} : Names{path});
            EXPECT_EQ(StartupReport::Missing(), row.Missing ? Names{path} : Names{});
            if (!row.Torch.empty()) {
                EXPECT_EQ(l.Describe("Torch"), row.Torch);
            }
        });
    }
}

class LibraryPassedOverSave : public LibraryTests::ReportedLibraryFixture {};

// Saved unchanged, a file that reading passed over in part is kept byte for
// byte as "<file>.bak", and the new file holds every entry that was read,
// as it was read; it reads back whole. A key not known is not written back.
TEST_P(LibraryPassedOverSave, KeepsTheFileAsABackupAndWritesEveryEntryRead)
{
    const Library& l = GetParam();
    const std::string text = std::string(l.Name) + ": Untitled\n" + "Author: me\n" + l.SequenceKey + ":\n" +
                             "  - &first " + WithKey(l.GoodEntry(m_Dir, "First", 1), "Colour: red") + "\n" +
                             "  - {<<: *first, " + l.EntryKeys[0] + ": Copy}\n" + "  - not a map\n" + "  - " +
                             l.GoodEntry(m_Dir, "Last", 2) + "\n";
    const std::string path = m_Dir.Write("library.yaml", text).string();
    l.Deserialize(path);
    ASSERT_EQ(GetNames(), (Names{"First", "Last"}));
    const std::string first = l.Describe("First"), last = l.Describe("Last");

    TestSupport::LogCapture log;
    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(TestSupport::ReadFile(path + ".bak"), text);
    EXPECT_TRUE(log.Contains(spdlog::level::warn,
                             path + " was read in part; the file as it was is kept as " + path + ".bak"))
        << log.Text();
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_EQ(saved.find("Colour"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Author"), std::string::npos) << saved;

    l.ClearEntries();
    StartupReport::Begin();
    TestSupport::LogCapture again;
    l.Deserialize(path);
    EXPECT_EQ(GetNames(), (Names{"First", "Last"}));
    EXPECT_EQ(l.Describe("First"), first);
    EXPECT_EQ(l.Describe("Last"), last);
    EXPECT_TRUE(again.Warnings().empty()) << again.Text();
    EXPECT_TRUE(StartupReport::PartlyRead().empty());
}

// A misspelt sequence key reads as an empty library; an entry made then and
// saved must not cost the entries under the misspelt key.
TEST_P(LibraryPassedOverSave, AFileWhoseSequenceKeyIsMisspeltIsKeptBeforeASave)
{
    const Library& l = GetParam();
    const std::string text = std::string(l.Name) + ": Untitled\n" + l.SequenceKey + "s:\n  - " +
                             l.GoodEntry(m_Dir, "First", 1) + "\n";
    const std::string path = m_Dir.Write("library.yaml", text).string();
    l.Deserialize(path);
    ASSERT_TRUE(GetNames().empty());
    Make("Made");

    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(TestSupport::ReadFile(path + ".bak"), text);
}

// A second sequence is never read: a save must keep the file first.
TEST_P(LibraryPassedOverSave, AFileWithASecondSequenceIsKeptBeforeASave)
{
    const Library& l = GetParam();
    const std::string text = Header(l) + "  - " + l.GoodEntry(m_Dir, "First", 1) + "\n" + l.SequenceKey + ":\n  - " +
                             l.GoodEntry(m_Dir, "Second", 2) + "\n";
    const std::string path = m_Dir.Write("library.yaml", text).string();
    l.Deserialize(path);
    ASSERT_EQ(GetNames(), (Names{"First"}));

    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(TestSupport::ReadFile(path + ".bak"), text);
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_EQ(saved.find("Second"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryPassedOverSave, ::testing::ValuesIn(LibraryTests::SavedLibraries()),
                         LibraryTests::LibraryName);

} // namespace
