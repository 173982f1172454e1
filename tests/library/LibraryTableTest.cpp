// The operations the texture, shader, material and mesh libraries share, run
// on each of them through one adapter per library.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/library/YamlVectors.h"
#include "LibraryAdapters.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using LibraryTests::Library;
using LibraryTests::Names;

// The body is empty because the fixture holds the helpers the tests call, such as Make, GetNames,
// WriteFile and m_Dir. The class gives the parameterised suite its name, and each test reaches the
// library under test through GetParam(), so it must name nothing that belongs to a single library.
class LibraryTable : public LibraryTests::LibraryFixture {};

TEST_P(LibraryTable, DefaultAnswersNamesNotHeldAndIsNeverAnEntry)
{
    const Library& l = GetParam();
    // A description opens with the asset's name and a bar. Comparing one character more than the
    // name includes the bar, so a longer name that merely begins like the default's would fail.
    EXPECT_EQ(l.Describe("Not held").substr(0, l.DefaultName.size() + 1), l.DefaultName + "|");
    EXPECT_TRUE(GetNames().empty()) << "a miss must not insert";
    // The default can be neither removed nor renamed by its own name. The last check shows that
    // "Other" still falls back to it rather than having become an entry.
    l.Remove(l.DefaultName);
    l.Rename(l.DefaultName, "Other");
    EXPECT_TRUE(GetNames().empty());
    EXPECT_EQ(l.Describe("Other").substr(0, l.DefaultName.size()), l.DefaultName);
}

TEST_P(LibraryTable, AddingUnderANameHeldReplacesTheEntry)
{
    const Library& l = GetParam();
    Make("A", 1);
    const std::string first = l.Describe("A");
    // The address tells whether the entry is another object; it is compared and not dereferenced,
    // because replacing the entry may end the first object's life.
    const void* firstObject = l.Identity("A");
    // Both assets are called "A", so the descriptions can differ only in what follows the name.
    // The second argument of Make provides that difference.
    Make("A", 2);
    EXPECT_EQ(GetNames(), Names{"A"});
    EXPECT_NE(l.Identity("A"), firstObject);
    EXPECT_NE(l.Describe("A"), first);
}

TEST_P(LibraryTable, RenameMovesTheEntryAndTheAssetsName)
{
    const Library& l = GetParam();
    struct Case {
        const char* From;
        const char* To;
        Names After;
        const char* MovedFrom; // whose asset is under To afterwards (null: nothing moved)
    };
    // The rows are a move to a free name, a move onto a name held, a rename to itself and a rename
    // of a name not held. In the second row the entry that was "B" is lost and "A" takes its
    // place, which leaves one name.
    const Case cases[] = {
        {"A", "C", {"B", "C"}, "A"},
        {"A", "B", {"B"}, "A"},
        {"A", "A", {"A", "B"}, nullptr},
        {"X", "Y", {"A", "B"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
        Make("A", 1);
        Make("B", 2);
        const void* a = l.Identity("A");
        const void* b = l.Identity("B");
        // Taken before the rename. "A" is one character long, so substr(1) below drops exactly the
        // name: a description "A|..." must come back as "C|..." after the first row.
        const std::string describedA = l.Describe("A");

        l.Rename(c.From, c.To);

        EXPECT_EQ(GetNames(), c.After);
        if (c.MovedFrom) {
            // The same address shows that the object itself moved and no copy was made, so
            // pointers to the asset taken before the rename still point to the library's entry.
            EXPECT_EQ(l.Identity(c.To), a);
            // The asset carries its new name; everything else is as it was.
            EXPECT_EQ(l.Describe(c.To), std::string(c.To) + describedA.substr(1));
            EXPECT_EQ(l.Describe(c.From).substr(0, l.DefaultName.size()), l.DefaultName);
        } else {
            // Nothing moved, so both entries must still be the very objects made above, not merely
            // entries with the right names.
            EXPECT_EQ(l.Identity("A"), a);
            EXPECT_EQ(l.Identity("B"), b);
            EXPECT_EQ(l.Describe("A"), describedA);
        }
        // Each row starts from "A" and "B" alone. Without this the "C" left by the first row would
        // still be listed in the second, which expects just "B".
        l.ClearEntries();
    }
}

TEST_P(LibraryTable, RemoveErasesOnlyANameHeld)
{
    const Library& l = GetParam();
    Make("A");
    Make("B");
    l.Remove("Not held");
    // The parentheses keep the comma inside the braces from splitting the macro's arguments; a
    // list of one name needs none.
    EXPECT_EQ(GetNames(), (Names{"A", "B"}));
    l.Remove("A");
    EXPECT_EQ(GetNames(), Names{"B"});
}

TEST_P(LibraryTable, SavedFileHasTheLibrarysShapeAndReadsBackEqual)
{
    const Library& l = GetParam();
    // The names are in sorted order, so they can be compared with GetNames as they stand. The
    // middle one holds a colon followed by a space and a space followed by a hash, which plain
    // YAML would take for a key and a comment unless the writer quotes it.
    const Names names = {"A", "Name: with a colon # and spaces", "Zed"};
    // Each entry gets its own number, 1 to 3, so that contents swapped between two names would
    // show in the descriptions.
    for (size_t i = 0; i < names.size(); ++i)
        Make(names[i], static_cast<int>(i) + 1);
    std::vector<std::string> described;
    for (const std::string& name : names)
        described.push_back(l.Describe(name));

    const std::string path = (m_Dir.Path() / "saved.yaml").string();
    TestSupport::LogCapture log;
    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(log.Count(std::string("Serialize ") + l.Name + "...\n\tfile: " + path), 1);
    EXPECT_EQ(log.Count(std::string(l.Name) + " written to " + path), 1) << log.Text();
    const std::string text = TestSupport::ReadFile(path);
    // Guards the look at the last two characters below: with a shorter text, size() - 2 would wrap
    // round to a huge index.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), '\n') << "a line feed ends the file";
    EXPECT_NE(text[text.size() - 2], '\n') << "one line feed";

    const YAML::Node root = YAML::LoadFile(path);
    ASSERT_TRUE(root.IsMap());
    ASSERT_EQ(root.size(), 2u);
    // The iterator walks the map in file order, so this checks that the library's name comes first
    // and the sequence second, not just that both keys exist.
    auto top = root.begin();
    EXPECT_EQ(top->first.as<std::string>(), l.Name);
    EXPECT_EQ(top->second.as<std::string>(), "Untitled");
    ++top;
    EXPECT_EQ(top->first.as<std::string>(), l.SequenceKey);
    const YAML::Node entries = top->second;
    ASSERT_TRUE(entries.IsSequence());
    ASSERT_EQ(entries.size(), names.size());
    for (const YAML::Node& entry : entries) {
        Names keys;
        for (const auto& key : entry)
            keys.push_back(key.first.as<std::string>());
        // Both sides are vectors, so a key written out of order fails just as a missing or an
        // extra one does.
        EXPECT_EQ(keys, l.EntryKeys);
    }

    // The library is emptied first, so that whatever is found afterwards can only have come from
    // the file.
    l.ClearEntries();
    l.Deserialize(path);
    EXPECT_EQ(GetNames(), names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(l.Describe(names[i]), described[i]);
    // The capture began before the save, so this covers both the writing and the reading back.
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_P(LibraryTable, AnEmptyLibrarySavesAnEmptySequence)
{
    const Library& l = GetParam();
    const std::string path = (m_Dir.Path() / "empty.yaml").string();
    ASSERT_TRUE(l.Save(path));
    const YAML::Node root = YAML::LoadFile(path);
    EXPECT_EQ(root[l.Name].as<std::string>(), "Untitled");
    // A key written without a value would read as null and fail here, so an empty library has to
    // write an explicit empty list.
    EXPECT_TRUE(root[l.SequenceKey].IsSequence());
    EXPECT_EQ(root[l.SequenceKey].size(), 0u);
}

TEST_P(LibraryTable, BadEntriesAreSkippedAndTheRestIsRead)
{
    const Library& l = GetParam();
    const std::string path = WriteFile({l.GoodEntry(m_Dir, "First", 0), "{Path: nameless}", l.BadEntry,
                                        "not a map", l.GoodEntry(m_Dir, "Last", 0), l.GoodEntry(m_Dir, "First", 0)});
    TestSupport::LogCapture log;
    l.Deserialize(path);

    EXPECT_EQ(log.Count(std::string("Deserialize ") + l.Name + "...\n\tfile: " + path), 1);
    EXPECT_EQ(GetNames(), (Names{"First", "Last"}));
    // Each skipped entry is reported with its line, place and name, and what
    // is wrong.
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find(path + ":4: entry 2 is skipped: the entry has no \"" + l.EntryKeys[0] + "\""),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(path + ":5: " + l.BadEntryError), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find(path + ":6: entry 4 is skipped: it is not a map of keys and values"), std::string::npos)
        << errors[2];
}

TEST_P(LibraryTable, ABrokenOrMissingFileKeepsTheEntriesAndIsReported)
{
    const Library& l = GetParam();
    Make("Kept");
    // The texts are YAML that breaks off, valid YAML with a list where a map is expected, and null
    // for a file that is not written at all.
    for (const char* text : std::vector<const char*>{"Entries: [\n  - {", "- a\n- list\n", nullptr}) {
        const std::string path = text ? m_Dir.Write("broken.yaml", text).string() : (m_Dir.Path() / "none.yaml").string();
        TestSupport::LogCapture log;
        l.Deserialize(path);
        EXPECT_EQ(GetNames(), Names{"Kept"});
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    }
}

// Saving over a file read in part would lose what reading left out: what the
// file held is kept beside it first, once; a file read whole is replaced as it
// is, and so is the saved file the next time.
TEST_P(LibraryTable, SavingOverAFileReadInPartKeepsItAsABackup)
{
    const Library& l = GetParam();
    const std::string path = WriteFile({l.GoodEntry(m_Dir, "First", 0), l.BadEntry});
    std::string original;
    {
        // Stream buffer iterators copy every character, blanks and line feeds included, where
        // formatted reading would skip them. The block closes the file before Save replaces it.
        std::ifstream in(path);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    l.Deserialize(path);
    ASSERT_EQ(GetNames(), Names{"First"});

    TestSupport::LogCapture log;
    ASSERT_TRUE(l.Save(path));
    std::string backup;
    {
        std::ifstream in(path + ".bak");
        backup.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(backup, original);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, path + " was read in part; the file as it was is kept as " + path +
                                                      ".bak"))
        << log.Text();
    // The new file holds the one entry that was read; the bad one survives in the backup alone.
    EXPECT_EQ(YAML::LoadFile(path)[l.SequenceKey].size(), 1u);

    // The file now holds the library: a second save keeps no other backup.
    std::filesystem::remove(path + ".bak");
    ASSERT_TRUE(l.Save(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

    // Nor does a save over a file read whole.
    const std::string whole = (m_Dir.Path() / "whole.yaml").string();
    // This file comes from Save itself, so reading it leaves nothing out and the next save has
    // nothing to keep.
    ASSERT_TRUE(l.Save(whole));
    l.Deserialize(whole);
    ASSERT_TRUE(l.Save(whole));
    EXPECT_FALSE(std::filesystem::exists(whole + ".bak"));
}

TEST_P(LibraryTable, AFailedSaveIsReportedAndWritesNothing)
{
    const Library& l = GetParam();
    Make("A");
    // The parent folder does not exist, so the file cannot be opened. Save has to return false and
    // must not create the folder to succeed.
    const std::string path = (m_Dir.Path() / "missing-folder" / "library.yaml").string();
    TestSupport::LogCapture log;
    EXPECT_FALSE(l.Save(path));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Count("written to"), 0) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "missing-folder"));
}

// Runs every test above once for each adapter that SavedLibraries returns, with LibraryName
// supplying the end of the test's name. A library added to that list gets all these tests without
// a change here.
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryTable, ::testing::ValuesIn(LibraryTests::SavedLibraries()),
                         LibraryTests::LibraryName);

} // namespace
