#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/editor/WindowPlacer.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"
#include "support/TempDir.h"
#include "support/TestApplication.h"
#include "support/TimeLimit.h"

namespace fs = std::filesystem;
using TestSupport::TestApplication;

namespace {

// What ImGui writes of a window placed at (30, 40) and sized 50 x 60.
const std::string ProbeSection = "[Window][probe]\nPos=30,40\nSize=50,60\nCollapsed=0\n\n";

// A real application in a folder of the game's assets, with "imgui.ini" as
// its settings file (the test application keeps none) and the editor shown,
// whose one window "probe" starts at (5, 6), 40 x 40, unless the settings file
// says otherwise.
class SettingsApplication {
public:
    explicit SettingsApplication(const fs::path& folder) : m_Folder(folder)
    {
        m_App = std::make_unique<TestApplication>();
        ImGui::GetIO().IniFilename = "imgui.ini";
        auto journal = std::make_shared<TestSupport::JournalLayer::Journal>();
        auto* layer = new TestSupport::JournalLayer("editor", journal);
        layer->OnImGuiDrawHook = [this] {
            ImGui::SetNextWindowPos(ImVec2(5, 6), m_Placed ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
            ImGui::SetNextWindowSize(ImVec2(40, 40), m_Placed ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
            ImGui::Begin("probe");
            ImGui::End();
        };
        m_App->PushLayer(layer);
        Engine::KeyPressedEvent f4(Engine::Key::F4, false);
        m_App->OnEvent(f4);
    }

    TestApplication& App() { return *m_App; }
    // From now on the probe window is put at (5, 6) every frame, 40 x 40.
    void PlaceProbe() { m_Placed = true; }
    ImVec2 ProbePos() const
    {
        const ImGuiWindow* window = ImGui::FindWindowByName("probe");
        return window ? window->Pos : ImVec2(-1, -1);
    }
    void Close() { m_App.reset(); }

private:
    TestSupport::WorkingFolder m_Folder;
    std::unique_ptr<TestApplication> m_App;
    bool m_Placed = false;
};

// The files a write left beside the settings file ("imgui.ini.Ab3xYz").
int LeftBeside(const fs::path& folder)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("imgui.ini.", 0) == 0)
            ++count;
    return count;
}

} // namespace

// A settings file that is no file of settings, or cannot be read, is named
// with the reason: the layout starts fresh, nothing waits on it, and it is
// left as it was. A readable one is read.
TEST(ImGuiSettingsFile, OneThatCannotBeReadIsWarnedAboutAndLeftAsItWas)
{
    struct Row {
        const char* what;
        std::function<void(const fs::path& path)> make;
        std::optional<std::string> reason; // none: it is read
    };
    const Row rows[] = {
        {"a file of settings", [](const fs::path& path) { std::ofstream(path) << ProbeSection; }, std::nullopt},
        {"a named pipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "it is a named pipe, not a file"},
        {"a link to a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
         "it is a character device, not a file"},
        {"a file of 7.5 MB",
         [](const fs::path& path) {
             std::ofstream(path) << ProbeSection;
             fs::resize_file(path, 7864320);
         },
         "it is 7864320 bytes, larger than the 1 MB a settings file may hold"},
        {"a file one byte past the limit",
         [](const fs::path& path) {
             std::ofstream(path) << ProbeSection;
             fs::resize_file(path, 1024 * 1024 + 1);
         },
         "it is 1048577 bytes, larger than the 1 MB a settings file may hold"},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, "it is a folder, not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::RunFolder folder;
        const fs::path path = folder.Path() / "imgui.ini";
        row.make(path);
        const auto type = fs::symlink_status(path).type();
        const std::uintmax_t size = fs::is_regular_file(fs::symlink_status(path)) ? fs::file_size(path) : 0;

        TestSupport::LogCapture log;
        {
            SettingsApplication settings(folder.Path());
            TestSupport::WithinTimeLimit(path.string(), [&] {
                settings.App().RunFrame();
                settings.App().RunFrame();
            });
            const ImVec2 pos = settings.ProbePos();
            if (row.reason) {
                EXPECT_EQ(pos.x, 5.0f) << "a fresh layout";
                EXPECT_EQ(pos.y, 6.0f);
            } else {
                EXPECT_EQ(pos.x, 30.0f) << "where the file put it";
                EXPECT_EQ(pos.y, 40.0f);
            }
            settings.Close();
        }
        if (row.reason) {
            EXPECT_EQ(log.Count("imgui.ini could not be read (" + *row.reason +
                                "); the editor's layout starts fresh and is not saved to imgui.ini"),
                      1)
                << log.Text();
            EXPECT_EQ(fs::symlink_status(path).type(), type) << "left as it was";
            if (size > 0) {
                EXPECT_EQ(fs::file_size(path), size);
                EXPECT_EQ(TestSupport::ReadFile(path).substr(0, ProbeSection.size()), ProbeSection);
            }
        } else {
            EXPECT_EQ(log.Count("imgui.ini"), 0) << log.Text();
        }
        EXPECT_EQ(LeftBeside(folder.Path()), 0) << "nothing written beside it";
    }
}

// A settings file the user may not read is one that cannot be read. The
// superuser may read a file whatever its permissions say, so run as the
// superuser the test cannot see the refusal.
TEST(ImGuiSettingsFile, OneItMayNotReadIsWarnedAboutAndLeftAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as the superuser, who may read any file whatever its permissions";
    TestSupport::RunFolder folder;
    const fs::path path = folder.Write("imgui.ini", ProbeSection);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    TestSupport::LogCapture log;
    {
        SettingsApplication settings(folder.Path());
        settings.App().RunFrame();
        EXPECT_EQ(settings.ProbePos().x, 5.0f);
    }
    EXPECT_EQ(log.Count("imgui.ini could not be read (it cannot be opened: Permission denied); the editor's "
                        "layout starts fresh and is not saved to imgui.ini"),
              1)
        << log.Text();
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::none);
}

// The editor installs its own section of the file after the interface is
// set up: the file is read before the first frame, late enough for it.
TEST(ImGuiSettingsFile, TheEditorsOwnSectionIsReadAndWrittenBack)
{
    TestSupport::RunFolder folder;
    const fs::path path = folder.Write("imgui.ini", "[EditorLayout][Material]\nMovedByUser=1\n\n");
    {
        SettingsApplication settings(folder.Path());
        EditorLayout::InstallSettings(); // as the game's world layer does when it is attached
        settings.App().RunFrame();
        EXPECT_TRUE(EditorLayout::MovedByUser("Material"));
        EXPECT_FALSE(EditorLayout::MovedByUser("Mesh"));
        settings.Close();
    }
    const std::string written = TestSupport::ReadFile(path);
    EXPECT_NE(written.find("[EditorLayout][Material]\nMovedByUser=1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[Window][probe]\n"), std::string::npos) << written;
}

// Written when ImGui asks, while the game runs, and again at shut-down: every
// window's section, to the end. Nothing is written before there is a change.
TEST(ImGuiSettingsFile, IsWrittenWholeWhenImGuiAsksAndAtShutDown)
{
    TestSupport::RunFolder folder;
    const fs::path path = folder.Path() / "imgui.ini";
    // ImGui's own window, which it keeps in view: in a window of 64 x 64 it
    // is pulled in from (60, 60) to 64 less its padding of 19.
    const std::string debugWindow = "[Window][Debug##Default]\nPos=45,45\nSize=400,400\nCollapsed=0\n\n";
    {
        SettingsApplication settings(folder.Path());
        // ImGui asks for a save this long after a change.
        ImGui::GetIO().IniSavingRate = 1e-6f;
        settings.PlaceProbe();
        settings.App().RunFrame();
        EXPECT_FALSE(fs::exists(path));

        ImGui::MarkIniSettingsDirty(); // as a window the user moves does
        settings.App().RunFrame();
        EXPECT_EQ(TestSupport::ReadFile(path), debugWindow + "[Window][probe]\nPos=5,6\nSize=40,40\nCollapsed=0\n\n");

        ImGui::SetWindowPos("probe", ImVec2(7, 8));
        settings.Close();
    }
    EXPECT_EQ(TestSupport::ReadFile(path), debugWindow + "[Window][probe]\nPos=7,8\nSize=40,40\nCollapsed=0\n\n");
    EXPECT_EQ(LeftBeside(folder.Path()), 0) << "no temporary file left behind";
}

// A file that holds the layout as it is stays the very file it was: it is
// not written again.
TEST(ImGuiSettingsFile, OneThatHoldsTheLayoutAlreadyIsLeftAlone)
{
    TestSupport::RunFolder folder;
    const fs::path path = folder.Write("imgui.ini", "[Window][Debug##Default]\nPos=45,45\nSize=400,400\nCollapsed=0\n\n"
                                                    "[Window][probe]\nPos=5,6\nSize=40,40\nCollapsed=0\n\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        SettingsApplication settings(folder.Path());
        settings.PlaceProbe();
        settings.App().RunFrame();
        settings.App().RunFrame();
        settings.Close();
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

// A save that fails (here: the disk is full) leaves the file as it was.
TEST(ImGuiSettingsFile, AFailedWriteLeavesTheOldFile)
{
    TestSupport::RunFolder folder;
    const fs::path path = folder.Write("imgui.ini", ProbeSection);
    TestSupport::LogCapture log;
    {
        SettingsApplication settings(folder.Path());
        settings.PlaceProbe();
        settings.App().RunFrame();
        settings.App().RunFrame();
        const TestSupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.InForce());
        settings.Close();
    }
    EXPECT_EQ(TestSupport::ReadFile(path), ProbeSection);
    EXPECT_EQ(log.Count("Interface settings: cannot write imgui.ini: File too large; the file is left as it was"), 1)
        << log.Text();
    EXPECT_EQ(LeftBeside(folder.Path()), 0) << "no temporary file left behind";
}

// A layout larger than the 1 MB the reader takes is not written (the next
// start would refuse the file): here a file just under it, whose one window
// ImGui writes back beside the others.
TEST(ImGuiSettingsFile, ALayoutLargerThanItsReaderTakesIsNotWritten)
{
    TestSupport::RunFolder folder;
    const std::string nearlyFull =
        "[Window][##" + std::string(Engine::Megabytes(1) - 100, 'w') + "]\nPos=1,1\nSize=2,2\nCollapsed=0\n\n";
    const fs::path path = folder.Write("imgui.ini", nearlyFull);
    TestSupport::LogCapture log;
    {
        SettingsApplication settings(folder.Path());
        settings.PlaceProbe();
        settings.App().RunFrame();
        settings.Close();
    }
    EXPECT_TRUE(TestSupport::ReadFile(path) == nearlyFull) << "the file was replaced";
    EXPECT_EQ(log.Count("larger than the 1 MB a settings file may hold, so it could not be read back; the file is "
                        "left as it was"),
              1)
        << log.Text();
    EXPECT_EQ(LeftBeside(folder.Path()), 0) << "no temporary file left behind";
}

// The settings file is read before the application sums up its start: one
// that cannot be read is listed with the other files, one read is not.
TEST(ImGuiSettingsFile, OneThatCannotBeReadIsListedByTheStartUpReport)
{
    const struct {
        const char* what;
        std::function<void(const fs::path& path)> make;
        bool listed;
    } rows[] = {
        {"a file of settings", [](const fs::path& path) { std::ofstream(path) << ProbeSection; }, false},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::RunFolder folder;
        row.make(folder.Path() / "imgui.ini");
        TestSupport::LogCapture log;
        {
            SettingsApplication settings(folder.Path());
            // Closed before it runs: the run sums up the start and ends
            // before its first frame.
            Engine::WindowCloseEvent close;
            settings.App().OnEvent(close);
            settings.App().Run();
            EXPECT_EQ(Engine::StartupReport::Missing(),
                      row.listed ? std::vector<std::string>{"imgui.ini"} : std::vector<std::string>{});
            settings.Close();
        }
        if (row.listed)
            EXPECT_EQ(log.Count("Not every file could be read at start (see the lines above), the game goes on "
                                "without: imgui.ini"),
                      1)
                << log.Text();
        else
            EXPECT_EQ(log.Count("Files loaded successfully!"), 1) << log.Text();
    }
    Engine::StartupReport::Begin();
}

// A write that failed saved nothing: the layout is written the next time,
// here at shut-down, although it has not changed since.
TEST(ImGuiSettingsFile, AfterAFailedWriteTheLayoutIsWrittenAgain)
{
    TestSupport::RunFolder folder;
    const fs::path path = folder.Write("imgui.ini", ProbeSection);
    TestSupport::LogCapture log;
    {
        SettingsApplication settings(folder.Path());
        ImGui::GetIO().IniSavingRate = 1e-6f;
        settings.PlaceProbe();
        settings.App().RunFrame();
        {
            const TestSupport::FileSizeLimit full(16);
            ASSERT_TRUE(full.InForce());
            ImGui::MarkIniSettingsDirty();
            settings.App().RunFrame();
            settings.App().RunFrame();
        }
        EXPECT_EQ(TestSupport::ReadFile(path), ProbeSection);
        EXPECT_GE(log.Count("Interface settings: cannot write imgui.ini: File too large; the file is left as it was"),
                  1)
            << log.Text();
        settings.Close();
    }
    const std::string written = TestSupport::ReadFile(path);
    EXPECT_NE(written.find("[Window][probe]\nPos=5,6\nSize=40,40\nCollapsed=0\n"), std::string::npos) << written;
    EXPECT_EQ(LeftBeside(folder.Path()), 0) << "no temporary file left behind";
}
