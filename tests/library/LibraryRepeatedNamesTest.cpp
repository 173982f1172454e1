// A library file that names one asset in two entries: the later entry is the
// one used, so the file counts as read in part, and a save over it keeps the
// file as it was beside it before the library is written without the entry
// that lost.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "Engine/core/StartupReport.h"
#include "LibraryAdapters.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Engine::StartupReport;
using LibraryTests::Library;
using LibraryTests::Names;

class LibraryRepeatedNames : public LibraryTests::ReportedLibraryFixture {
protected:
    // How the library holds "Torch" after reading only that entry.
    std::string TorchOf(const std::string& entry)
    {
        const Library& l = GetParam();
        l.ClearEntries();
        const std::string path = WriteFile({entry});
        l.Deserialize(path);
        std::filesystem::remove(path);
        const std::string described = l.Describe("Torch");
        l.ClearEntries();
        return described;
    }

    // The names of the entries the file holds, in its order.
    Names NamesInFile(const std::string& path) const
    {
        Names names;
        for (const YAML::Node& entry : YAML::LoadFile(path)[GetParam().SequenceKey])
            names.push_back(entry[GetParam().EntryKeys[0]].as<std::string>());
        return names;
    }
};

TEST_P(LibraryRepeatedNames, TheLaterEntryIsUsedTheFileIsReadInPartAndASaveKeepsItAsABackup)
{
    const Library& l = GetParam();
    const std::string firstTorch = l.GoodEntry(m_Dir, "Torch", 1);
    const std::string laterTorch = l.GoodEntry(m_Dir, "Torch", 2);
    const std::string torchRead = TorchOf(laterTorch);
    ASSERT_NE(TorchOf(firstTorch), torchRead) << "the two entries must differ";

    // Lines 1 and 2 hold the library's name and its sequence key. The entry
    // on line 6 names Torch too, but lacks a key and is skipped: it never
    // entered the library, so it replaced nothing.
    const std::string path = WriteFile({
        l.GoodEntry(m_Dir, "Lamp", 1), // line 3
        firstTorch,                    // line 4
        l.GoodEntry(m_Dir, "Anvil", 1),
        "{" + l.EntryKeys[0] + ": Torch}",
        l.GoodEntry(m_Dir, "Lamp", 2), // line 7
        laterTorch,                    // line 8
        l.GoodEntry(m_Dir, "Lamp", 3), // line 9
    });
    const std::string original = TestSupport::ReadFile(path);

    TestSupport::LogCapture log;
    l.Deserialize(path);

    EXPECT_EQ(GetNames(), (Names{"Anvil", "Lamp", "Torch"}));
    EXPECT_EQ(l.Describe("Torch"), torchRead);
    // One warning per name, in the order the names first stand in the file.
    const std::string prefix = std::string(l.Name) + ": " + path + ": ";
    const std::vector<std::string> expected = {
        prefix + "3 entries are named \"Lamp\", on lines 3, 7 and 9; only the last one (line 9) is used",
        prefix + "2 entries are named \"Torch\", on lines 4 and 8; only the last one (line 8) is used",
    };
    EXPECT_EQ(log.Lines(spdlog::level::warn), expected) << log.Text();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{prefix.substr(0, prefix.size() - 2) +
                                                     ":6: entry 4 \"Torch\" is skipped: the entry has no \"" +
                                                     l.EntryKeys[1] + "\""})
        << log.Text();
    EXPECT_EQ(StartupReport::PartlyRead(), Names{path});
    EXPECT_TRUE(StartupReport::Missing().empty());

    // Saved unchanged: the file now holds each name once, and the backup
    // holds the file byte for byte as it was.
    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(TestSupport::ReadFile(path + ".bak"), original);
    EXPECT_TRUE(log.Contains(spdlog::level::warn,
                             path + " was read in part; the file as it was is kept as " + path + ".bak"))
        << log.Text();
    EXPECT_EQ(NamesInFile(path), (Names{"Anvil", "Lamp", "Torch"}));

    // What was saved reads back whole and the same.
    StartupReport::Begin();
    l.ClearEntries();
    TestSupport::LogCapture again;
    l.Deserialize(path);
    EXPECT_EQ(GetNames(), (Names{"Anvil", "Lamp", "Torch"}));
    EXPECT_EQ(l.Describe("Torch"), torchRead);
    EXPECT_TRUE(again.Warnings().empty()) << again.Text();
    EXPECT_TRUE(StartupReport::PartlyRead().empty());
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryRepeatedNames, ::testing::ValuesIn(LibraryTests::SavedLibraries()),
                         LibraryTests::LibraryName);

} // namespace
