/*
 * Tests the file picker against scripted choosers, so no real dialog opens. FakeChooser writes a
 * shell script into a temporary folder and gives FilePicker a command runner that searches there;
 * the script notes its arguments and replies with what Answer prepared. A test therefore prepares
 * answers, calls PickOpenPath or PickSavePath, and then looks at the returned path, the noted
 * arguments and the logged warnings. The runner and the current folder are shared by the whole
 * process, so each test puts back what it changed.
 */
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Engine/core/FileFilter.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/NativeWindowId.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestApplication.h"

using Engine::FilePicker;
namespace fs = std::filesystem;

namespace {

// Description and pattern are each ended by a NUL, and the literal's own NUL after them closes the
// list. Turning it into a std::string through a pointer would cut it off after the description.
constexpr char SceneFilter[] = "Scene (*.scene)\0*.scene\0";

// A stand-in for zenity or kdialog: a script in a folder of its own that the
// file picker's runner searches. Each call writes its arguments down, says
// something on standard error (as GTK does), prints the prepared output of
// that call and exits with the prepared status (1, a cancel, by default).
class FakeChooser {
public:
    // before: shell lines the script runs first.
    explicit FakeChooser(const char* name = "zenity", const char* interpreter = "/bin/sh", const char* before = "")
    {
        m_Bin = m_Dir.Path() / "bin";
        fs::create_directories(m_Bin);
        const fs::path script = m_Bin / name;
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable. The script numbers its calls through the file "calls": the
        // first finds none, counts 0 + 1 and uses args.1, out.1 and exit.1. Arguments are noted
        // with a NUL after each, which keeps blanks and newlines inside them intact.
        std::ofstream(script) << "#!" << interpreter << "\n"
                              << before << "\n"
                              << "dir='" << m_Dir.Path().string() << "'\n"
                              << "n=$(( $(cat \"$dir/calls\" 2>/dev/null || echo 0) + 1 ))\n"
                              << "echo \"$n\" > \"$dir/calls\"\n"
                              << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$dir/args.$n\"\n"
                              << "echo '(zenity:1): Gtk-WARNING **: noise on standard error' >&2\n"
                              << "[ -f \"$dir/out.$n\" ] && cat \"$dir/out.$n\"\n"
                              << "exit $(cat \"$dir/exit.$n\" 2>/dev/null || echo 1)\n";
        chmod(script.c_str(), 0755);
        FilePicker::SetCommandRunner(std::make_unique<Engine::CommandRunner>(m_Bin.string()));
    }
    // Runs before the members are destroyed, so the runner is dropped while the folder it searches
    // still exists.
    ~FakeChooser() { FilePicker::SetCommandRunner(nullptr); }

    // What call number `call` (from 1) prints and how it ends.
    void Answer(int call, int exitCode, const std::string& output = "")
    {
        // Must come before the picker is called, because the script reads these files as it runs.
        m_Dir.Write("out." + std::to_string(call), output);
        m_Dir.Write("exit." + std::to_string(call), std::to_string(exitCode));
    }

    int Calls() const
    {
        // The file does not exist before the first call. Empty text is handled apart because
        // std::stoi throws on it.
        const std::string text = TestSupport::ReadFile(m_Dir.Path() / "calls");
        return text.empty() ? 0 : std::stoi(text);
    }

    // The arguments of a call, without the program's own name.
    std::vector<std::string> Arguments(int call) const
    {
        const std::string text = TestSupport::ReadFile(m_Dir.Path() / ("args." + std::to_string(call)));
        std::vector<std::string> arguments;
        size_t start = 0;
        // Every argument ends in a NUL, so "a\0b\0" gives a and b with nothing left over, and an
        // empty argument is kept as an empty string.
        for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(text.substr(start, end - start));
        return arguments;
    }

    // Compares whole arguments, so a flag glued to other text does not count.
    bool Has(int call, const std::string& argument) const
    {
        const auto arguments = Arguments(call);
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    }

private:
    // Holds the script and all its notes. Each FakeChooser has its own, so call numbers start
    // again at 1.
    TestSupport::TempDir m_Dir;
    fs::path m_Bin;
};

class FilePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Previous = fs::current_path();
        fs::current_path(files.Path());
        // Read back from the system instead of taken from files.Path(), since the two can be
        // spelled differently when the path holds symbolic links.
        folder = fs::current_path().string();
    }
    // Leaves the temporary folder before the fixture's members, files among them, are destroyed.
    void TearDown() override { fs::current_path(m_Previous); }

    TestSupport::TempDir files;
    std::string folder; // the current folder while the test runs
    TestSupport::LogCapture log;

private:
    fs::path m_Previous;
};

} // namespace

TEST(FileFilter, PairsPatternsAndDefaultExtension)
{
    const Engine::FileFilter filter =
        Engine::FileFilter::Parse("Scene (*.scene)\0*.scene\0Images\0*.png; *.jpg\0All files\0*.*\0");
    ASSERT_EQ(filter.Entries.size(), 3u);
    EXPECT_EQ(filter.Entries[0].Description, "Scene (*.scene)");
    EXPECT_EQ(filter.Entries[1].Patterns, (std::vector<std::string>{"*.png", "*.jpg"}));
    // The pattern "*.*" stands for every file, also those without a dot, and is therefore stored
    // as "*".
    EXPECT_EQ(filter.Entries[2].Patterns, (std::vector<std::string>{"*"}));

    // The extension comes from the first pattern of the first pair: "*.png;*.jpg" gives png and
    // "*.tar.gz" gives tar.gz. A further wildcard, as in "level?.txt", or a leading "*.*" gives
    // none, even if a later pair names *.scene. A description without a pattern forms no pair.
    const struct {
        const char* filter;
        size_t pairs;
        const char* extension;
    } rows[] = {
        {SceneFilter, 1, "scene"},
        {"Images\0*.png;*.jpg\0", 1, "png"},
        {"Anything\0*.*\0Scene\0*.scene\0", 2, ""},
        {"Levels\0level?.txt\0", 1, ""},
        {"Archives\0*.tar.gz\0", 1, "tar.gz"},
        {"A description without a pattern\0", 0, ""},
        {"", 0, ""},
        {nullptr, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filter ? row.filter : "null");
        const Engine::FileFilter parsed = Engine::FileFilter::Parse(row.filter);
        EXPECT_EQ(parsed.Entries.size(), row.pairs);
        EXPECT_EQ(parsed.DefaultExtension(), row.extension);
    }
}

TEST_F(FilePickerTest, OpenPassesFolderAndFiltersAsSeparateArguments)
{
    FakeChooser zenity;
    // No answer is prepared, so the chooser cancels; only the arguments matter here.
    FilePicker::PickOpenPath("Scene (*.scene)\0*.scene\0Images\0*.png;*.jpg\0All files\0*.*\0");
    ASSERT_EQ(zenity.Calls(), 1);
    // Each filter is one argument, blanks included. The semicolon between patterns becomes a
    // blank, and the slash after the folder makes zenity open inside it.
    EXPECT_EQ(zenity.Arguments(1), (std::vector<std::string>{
                                       "--file-selection",
                                       "--title=Open File",
                                       "--filename=" + folder + "/",
                                       "--file-filter=Scene (*.scene) | *.scene",
                                       "--file-filter=Images | *.png *.jpg",
                                       "--file-filter=All files | *",
                                   }));
}

TEST_F(FilePickerTest, WhatOpenReturns)
{
    files.Write("level.scene", "x");
    files.Write("trailing .scene ", "x");
    fs::create_directories(files.Path() / "folder.scene");
    // Status 1 is the user's cancel and stays silent, as does an empty choice with status 0; any
    // warning is expected for a bad path or another status such as 5.
    const struct {
        const char* what;
        int exitCode;
        std::string output;
        std::string expected;
        const char* warning;
    } rows[] = {
        {"cancel", 1, "", "", nullptr},
        {"an existing file", 0, folder + "/level.scene\n", folder + "/level.scene", nullptr},
        {"only the final newline goes", 0, folder + "/trailing .scene \n", folder + "/trailing .scene ", nullptr},
        {"a folder is no file", 0, folder + "/folder.scene\n", "", "is not an existing file"},
        {"a file that does not exist", 0, folder + "/gone.scene\n", "", "is not an existing file"},
        {"nothing chosen", 0, "\n", "", nullptr},
        {"a chooser error", 5, "", "", "failed (exit status 5)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeChooser zenity;
        zenity.Answer(1, row.exitCode, row.output);
        // A capture for this row alone, so warnings of earlier rows are not counted.
        TestSupport::LogCapture rowLog;
        EXPECT_EQ(FilePicker::PickOpenPath(SceneFilter), row.expected);
        EXPECT_EQ(rowLog.Warnings().size(), row.warning ? 1u : 0u) << rowLog.Text();
        if (row.warning) {
            EXPECT_EQ(rowLog.Count(row.warning), 1) << rowLog.Text();
        }
    }
    // Picking must not move the process to another folder.
    EXPECT_EQ(fs::current_path().string(), folder);
}

TEST_F(FilePickerTest, SaveConfirmsOverwritesAndAppendsTheFilterExtension)
{
    files.Write("taken.scene", "old");
    const struct {
        const char* what;
        const char* filter;
        std::string typed;
        std::string expected;
    } rows[] = {
        {"a name without extension gets the filter's", SceneFilter, "level", "level.scene"},
        {"a name with an extension keeps it", SceneFilter, "level.txt", "level.txt"},
        {"every-file filter appends nothing", "All\0*.*\0", "level", "level"},
        {"blanks are part of the name", SceneFilter, "my level ", "my level .scene"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeChooser zenity;
        zenity.Answer(1, 0, folder + "/" + row.typed + "\n");
        EXPECT_EQ(FilePicker::PickSavePath(row.filter), folder + "/" + row.expected);
        // None of the resulting names exists yet, so there is no question about replacing and one
        // call is enough.
        EXPECT_EQ(zenity.Calls(), 1);
        EXPECT_TRUE(zenity.Has(1, "--save"));
        EXPECT_TRUE(zenity.Has(1, "--confirm-overwrite"));
        EXPECT_TRUE(zenity.Has(1, "--filename=" + folder + "/"));
    }
}

TEST_F(FilePickerTest, SaveAsksAgainWhenTheAppendedNameExists)
{
    files.Write("taken.scene", "old");
    const std::string taken = folder + "/taken.scene";
    {
        FakeChooser zenity;
        // The chooser could only confirm "taken", which does not exist. The picker makes it
        // "taken.scene" afterwards and so has to ask about that name itself.
        zenity.Answer(1, 0, folder + "/taken\n");
        zenity.Answer(2, 0); // yes, replace it
        EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), taken);
        ASSERT_EQ(zenity.Calls(), 2);
        EXPECT_TRUE(zenity.Has(2, "--question"));
        // Keeps zenity from reading characters of a file name, such as & or <, as markup.
        EXPECT_TRUE(zenity.Has(2, "--no-markup"));
        EXPECT_TRUE(zenity.Has(2, "--text=taken.scene already exists.\nDo you want to replace it?"));
    }
    {
        // "No" goes back to the dialog, whose cancel ends it all.
        FakeChooser zenity;
        zenity.Answer(1, 0, folder + "/taken\n");
        zenity.Answer(2, 1);
        zenity.Answer(3, 1);
        EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), "");
        // Dialog, question, dialog again.
        EXPECT_EQ(zenity.Calls(), 3);
        EXPECT_TRUE(zenity.Has(3, "--file-selection"));
    }
    // The typed name itself was confirmed by the chooser: no second question.
    {
        FakeChooser zenity;
        zenity.Answer(1, 0, taken + "\n");
        EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), taken);
        EXPECT_EQ(zenity.Calls(), 1);
    }
    // The picker only returns a path; even after a yes the old content is untouched.
    EXPECT_EQ(TestSupport::ReadFile(taken), "old");
}

TEST_F(FilePickerTest, SaveIntoAMissingFolderReturnsNothing)
{
    FakeChooser zenity;
    // The chooser reports success here, so it is the picker's own check of the folder that turns
    // the answer down.
    zenity.Answer(1, 0, folder + "/no such folder/level.scene\n");
    EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), "");
    EXPECT_EQ(log.Count("does not exist"), 1) << log.Text();
}

TEST_F(FilePickerTest, WithoutAChooserBothCallsReturnNothingAndSayWhy)
{
    TestSupport::TempDir emptyBin;
    // The runner searches just this empty folder, so a chooser installed on the machine is not
    // found.
    FilePicker::SetCommandRunner(std::make_unique<Engine::CommandRunner>(emptyBin.Path().string()));
    EXPECT_EQ(FilePicker::PickOpenPath(SceneFilter), "");
    EXPECT_EQ(log.Count("No file dialog can be shown: neither zenity nor kdialog is installed"), 1);
    EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), "");
    // One warning for each of the two calls: the second is not silenced by the first.
    EXPECT_EQ(log.Warnings().size(), 2u) << log.Text();
    // There is no FakeChooser whose destructor would do this.
    FilePicker::SetCommandRunner(nullptr);
}

TEST_F(FilePickerTest, AChooserThatCannotStartIsReportedOnce)
{
    // The script is there and executable, but its interpreter is not, so the chooser is found and
    // then fails to start. That must not pass silently as a cancel.
    FakeChooser broken("zenity", "/nonexistent/interpreter");
    EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), "");
    EXPECT_EQ(log.Warnings().size(), 1u) << log.Text();
    EXPECT_EQ(log.Count("could not be started"), 1) << log.Text();
}

TEST_F(FilePickerTest, AHelperTheChooserLeftRunningDoesNotHoldTheAnswerBack)
{
    files.Write("level.scene", "x");
    // Keeps the chooser's standard output open for seconds after it ended.
    FakeChooser zenity("zenity", "/bin/sh", "sleep 5 2>/dev/null &");
    zenity.Answer(1, 0, folder + "/level.scene\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FilePicker::PickOpenPath(SceneFilter), folder + "/level.scene");
    // The limit lies below the 5 seconds of the sleep: a picker waiting for the end of the output
    // would take at least that long, while a slow machine still has room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(FilePickerTest, KDialogTakesOverWithoutZenity)
{
    files.Write("level.scene", "x");
    FakeChooser kdialog("kdialog");
    kdialog.Answer(1, 0, folder + "/level.scene\n");
    EXPECT_EQ(FilePicker::PickOpenPath("Scene (*.scene)\0*.scene\0All files\0*.*\0"), folder + "/level.scene");
    // Unlike zenity, kdialog takes all filters in a single argument, patterns first and one filter
    // per line, and the folder without a final slash.
    EXPECT_EQ(kdialog.Arguments(1), (std::vector<std::string>{"--title", "Open File", "--getopenfilename", folder,
                                                             "*.scene|Scene (*.scene)\n*|All files"}));

    // Call 1 was the open dialog above, so saving starts at 2: the dialog, the question about
    // level.scene, and the dialog again, which is cancelled.
    kdialog.Answer(2, 0, folder + "/level\n");
    kdialog.Answer(3, 1); // do not replace level.scene
    kdialog.Answer(4, 1);
    EXPECT_EQ(FilePicker::PickSavePath(SceneFilter), "");
    EXPECT_TRUE(kdialog.Has(2, "--getsavefilename"));
    EXPECT_TRUE(kdialog.Has(3, "--warningyesno"));
}

TEST_F(FilePickerTest, AFolderNameWithQuotesAndCommandsReachesTheChooserUnchanged)
{
    // Were the path ever read by a shell, the commands in it would run and leave a file named
    // pwned.
    const fs::path odd = files.Path() / "it's \"odd\" $(touch pwned) `touch pwned` dir";
    fs::create_directories(odd);
    fs::current_path(odd);
    const std::string oddFolder = fs::current_path().string();
    std::ofstream(odd / "a.scene") << "x";

    FakeChooser zenity;
    zenity.Answer(1, 0, oddFolder + "/a.scene\n");
    EXPECT_EQ(FilePicker::PickOpenPath(SceneFilter), oddFolder + "/a.scene");
    EXPECT_TRUE(zenity.Has(1, "--filename=" + oddFolder + "/"));
    // A command started by the picker would run in the current folder, which is this one; the
    // folder above is checked as well.
    EXPECT_FALSE(fs::exists(odd / "pwned"));
    EXPECT_FALSE(fs::exists(files.Path() / "pwned"));
}

TEST_F(FilePickerTest, TheDialogBelongsToTheGameWindow)
{
    // Has to exist before the pick: the picker is not handed a window and must find the
    // application's by itself.
    TestSupport::TestApplication app;
    // Room enough: 11 characters of text, at most 16 hex digits for a 64-bit id, and the closing
    // NUL make 28.
    char parent[32];
    std::snprintf(parent, sizeof parent, "--attach=0x%lx", Engine::NativeWindowId(app.GetWindow()));

    FakeChooser zenity;
    FilePicker::PickOpenPath(SceneFilter);
    EXPECT_TRUE(zenity.Has(1, parent)) << parent;
    EXPECT_TRUE(zenity.Has(1, "--modal"));
}
