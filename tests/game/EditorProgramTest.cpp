// The real program with its editor, driven by real X key events: F4 shows
// the editor, which adds an entity and a component, saves the scene through
// the file dialog and opens it again.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <yaml-cpp/yaml.h>

#include "Engine/editor/EditorLayout.h"
#include "GameProgram.h"
#include "support/TempDir.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The "Entity" window's place in the test's 800 x 900 window: tall enough
// that "Add Comp." opens its list downwards; its rows are found from its top.
const EditorLayout::Rect EntityPlace = [] {
    // The program's layout: its editor shares the window with the game.
    bool& shared = EditorLayout::LibraryWindowsStartCollapsed();
    const bool before = shared;
    shared = true;
    const EditorLayout::Rect rect = EditorLayout::FirstUse(EditorLayout::Entity, ImVec2(800.0f, 900.0f));
    shared = before;
    return rect;
}();
const int EntityLeft = static_cast<int>(EntityPlace.Min.x);
const int EntityRight = static_cast<int>(EntityPlace.Min.x + EntityPlace.Size.x);
const int EntityTop = static_cast<int>(EntityPlace.Min.y);

// X keysyms.
constexpr unsigned long F4 = 0xffc1, Down = 0xff54, Up = 0xff52, Space = 0x20, Tab = 0xff09, ControlL = 0xffe3,
                        AltL = 0xffe9;

const char* const StartScene = R"(MainCamera: 5101
Entities:
  - Entity: 5101
    TagComponent: {Tag: Eye}
    TransformComponent: {Translation: [0, 1, 6], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CameraComponent: {FOV: 0.785398, Near: 0.1, Far: 100}
)";

// A stand-in for zenity: each dialog prints the next line of zenity.answers
// (cancelled when there is none) and notes its arguments in zenity.calls.
const char* const FakeZenity = R"sh(#!/bin/sh
folder="$(dirname "$0")/.."
echo "$@" >> "$folder/zenity.calls"
answer="$(head -n 1 "$folder/zenity.answers")"
sed -i 1d "$folder/zenity.answers"
[ -n "$answer" ] || exit 1
echo "$answer"
)sh";

// Serial: it needs the machine's frames to come at a steady pace, and its
// program captures the pointer.
class EditorProgramSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path repository = fs::current_path();
        fs::create_directories(m_Folder.Path() / "assets" / "scenes");
        for (const auto& entry : fs::directory_iterator(repository / "assets"))
            if (entry.path().filename() != "scenes")
                fs::create_symlink(entry.path(), m_Folder.Path() / "assets" / entry.path().filename());
        m_Folder.Write("assets/scenes/test.scene", StartScene);
        m_Folder.Write("config.yaml", "window: {width: 800, height: 900}\n");
        fs::create_directories(m_Folder.Path() / "bin");
        m_Folder.Write("bin/zenity", FakeZenity);
        fs::permissions(m_Folder.Path() / "bin" / "zenity", fs::perms::owner_all);
        m_Folder.Write("zenity.answers", "");
    }

    void Answer(const std::string& lines) { m_Folder.Write("zenity.answers", lines); }

    // Starts the program and waits for its window; false (after a failure) when it does not come.
    bool Start()
    {
        const std::string path = "PATH=" + (m_Folder.Path() / "bin").string() + ":" + std::getenv("PATH");
        m_Program = std::make_unique<TestSupport::Program>(m_Folder.Path(), true, std::vector<std::string>{path});
        EXPECT_TRUE(m_Program->Started());
        EXPECT_TRUE(m_X.IsOpen());
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!(m_Window = m_X.FindWindowOf(m_Program->Pid())) && std::chrono::steady_clock::now() < deadline) {
            if (m_Program->Wait(0s).has_value()) {
                ADD_FAILURE() << "ended early:\n" << m_Program->Output();
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_NE(m_Window, 0u) << m_Program->Output();
        if (m_Window)
            m_Input = std::make_unique<TestSupport::XEvents>(m_X.InputTo(m_Window));
        return m_Window != 0;
    }

    // Frames are slow and uneven under the sanitizers, so a key may be seen
    // for no frame or repeat; every step below looks at the screen and tries
    // again until it has happened.
    // Arrows and Tab repeat when held over a few frames, so they are held
    // briefly (and sometimes missed); the other keys for several frames.
    void Tap(unsigned long key)
    {
        m_Input->Key(key, true);
        std::this_thread::sleep_for(key == Up || key == Down || key == Tab ? 300ms : 1500ms);
        m_Input->Key(key, false);
        std::this_thread::sleep_for(900ms);
    }

    struct Rows {
        int Top = -1, Bottom = -1;
        bool Found() const { return Top >= 0; }
        int Centre() const { return (Top + Bottom) / 2; }
        int Height() const { return Bottom - Top + 1; }
    };

    // ImGui's keyboard-navigation frame (its blue outline around the item in
    // reach) between x0 and x1: the rows where the outline's top and bottom
    // edges run across the item.
    Rows Highlight(int x0, int x1, int longest = 60, int top = 0)
    {
        int width = 0, height = 0;
        const std::vector<unsigned long> pixels = m_X.Pixels(m_Window, width, height);
        Rows rows;
        for (int y = std::max(0, top); y < height; ++y) {
            int run = 0;
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const unsigned long p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xff), b = static_cast<int>(p & 0xff);
                if (std::abs(r - 66) < 30 && std::abs(g - 150) < 30 && std::abs(b - 250) < 30)
                    ++run;
            }
            if (run >= longest) {
                if (rows.Top < 0)
                    rows.Top = y;
                rows.Bottom = y;
            }
        }
        return rows;
    }

    // The highlight once it has stayed put for a while: a key's effect can
    // arrive a frame or two after the screen was last looked at.
    Rows SettledHighlight(int x0, int x1, int longest, int top = 0)
    {
        Rows last = Highlight(x0, x1, longest, top);
        for (int look = 0; look < 10; ++look) {
            std::this_thread::sleep_for(500ms);
            const Rows now = Highlight(x0, x1, longest, top);
            if (now.Top == last.Top && now.Bottom == last.Bottom)
                return now;
            last = now;
        }
        return last;
    }

    // Moves the navigation to the item across row y (between x0 and x1).
    bool NavigateTo(int y, int x0, int x1, int longest = 60, int top = 0)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Rows at = SettledHighlight(x0, x1, longest, top);
            if (at.Found() && at.Top <= y && y <= at.Bottom)
                return true;
            Tap(at.Found() && at.Centre() > y ? Up : Down);
        }
        ADD_FAILURE() << "the navigation did not reach y = " << y;
        return false;
    }

    // Presses Space until `done` holds.
    template <typename Done>
    bool Activate(Done done)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Tap(Space);
            for (int wait = 0; wait < 10 && !done(); ++wait)
                std::this_thread::sleep_for(300ms);
            if (done())
                return true;
        }
        return false;
    }

    bool Red(int x, int y)
    {
        const unsigned long p = m_X.Pixel(m_Window, x, y);
        return (p >> 16) > 130 && ((p >> 8) & 0xff) < 90;
    }

    // Opens the File menu of "Scene Hierarchy" (which must have the focus)
    // and chooses its item (0 New, 1 Open..., 2 Save...), once the dialog's
    // answer file has been used.
    void ChooseFileItem(int item)
    {
        const std::string before = TestSupport::ReadFile(m_Folder.Path() / "zenity.answers");
        // Alt moves the navigation into the menu bar, onto "File".
        const auto onFile = [](const Rows& at) { return at.Found() && at.Centre() < 50; };
        for (int attempt = 0; attempt < 6 && !onFile(SettledHighlight(0, 300, 25)); ++attempt)
            Tap(AltL);
        ASSERT_TRUE(onFile(SettledHighlight(0, 300, 25))) << "Alt did not reach the File menu";
        // Space opens it, with the navigation on its first item.
        const auto inMenu = [](const Rows& at) { return at.Found() && at.Top > 48 && at.Centre() < 110; };
        Rows first;
        for (int attempt = 0; attempt < 5 && !inMenu(first = SettledHighlight(0, 300, 25)); ++attempt)
            Tap(Space);
        Shot("menu");
        ASSERT_TRUE(inMenu(first)) << "the File menu did not open";
        ASSERT_TRUE(NavigateTo(first.Centre() + item * first.Height(), 0, 300, 25));
        ASSERT_TRUE(Activate([&] { return TestSupport::ReadFile(m_Folder.Path() / "zenity.answers") != before; }))
            << "no dialog was asked";
    }

    void Shot(const std::string& name)
    {
        if (const char* folder = std::getenv("EV_EDITOR_SHOTS"))
            m_X.SavePng(m_Window, (fs::path(folder) / (name + ".png")).string());
    }

    // Each entity of a scene file as its tag and the names of its blocks.
    static std::multiset<std::string> Outline(const fs::path& file)
    {
        std::multiset<std::string> outline;
        const YAML::Node scene = YAML::LoadFile(file.string());
        for (const YAML::Node& entity : scene["Entities"]) {
            std::string line = entity["TagComponent"]["Tag"].as<std::string>() + ":";
            std::set<std::string> blocks;
            for (const auto& block : entity)
                if (block.first.as<std::string>() != "Entity")
                    blocks.insert(block.first.as<std::string>());
            for (const std::string& block : blocks)
                line += " " + block;
            outline.insert(line);
        }
        return outline;
    }

    TestSupport::TempDir m_Folder;
    TestSupport::XConnection m_X;
    std::unique_ptr<TestSupport::Program> m_Program;
    unsigned long m_Window = 0;
    std::unique_ptr<TestSupport::XEvents> m_Input;
};

} // namespace

TEST_F(EditorProgramSerial, F4ThenAddAnEntityAndAComponentSaveAndOpenTheSceneAgain)
{
    const fs::path first = m_Folder.Path() / "first.scene";
    const fs::path second = m_Folder.Path() / "second.scene";
    Answer(first.string() + "\n" + first.string() + "\n" + second.string() + "\n");
    ASSERT_TRUE(Start());

    // The first frames take a while under the sanitizers: F4 until the
    // "Entity" window's green "Add Entity" button shows (it spans the window).
    const auto green = [&] {
        const unsigned long pixel = m_X.Pixel(m_Window, EntityRight - 20, EntityTop + 45);
        return ((pixel >> 8) & 0xff) > 100 && (pixel >> 16) < 80;
    };
    Tap(F4);
    const auto shown = std::chrono::steady_clock::now() + 60s;
    while (!green() && std::chrono::steady_clock::now() < shown)
        std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(green()) << m_Program->Output();
    Shot("1-editor");

    // The "Entity" window has the keyboard focus (it appeared last); an arrow
    // key puts the navigation to work on its only item.
    Tap(Down);
    ASSERT_TRUE(NavigateTo(EntityTop + 45, EntityLeft, EntityRight, 60, EntityTop));
    const bool added = Activate([&] { return Red(EntityLeft + 20, EntityTop + 249); });
    Shot("2-added");
    ASSERT_TRUE(added) << "no entity was added";
    ASSERT_TRUE(NavigateTo(EntityTop + 123, EntityLeft, EntityRight, 60, EntityTop)); // "Add Comp."
    Rows item;
    for (int attempt = 0; attempt < 5 && !(item = Highlight(EntityLeft, EntityRight, 60, EntityTop), item.Found() && item.Top > EntityTop + 135); ++attempt)
        Tap(Space);
    ASSERT_TRUE(item.Found() && item.Top > EntityTop + 135) << "the combo did not open";
    Shot("3-combo");
    ASSERT_TRUE(NavigateTo(item.Centre() + item.Height(), EntityLeft, EntityRight, 60, EntityTop)); // "Mesh", below "Parent"
    ASSERT_TRUE(Activate([&] { return Highlight(EntityLeft, EntityRight, 60, EntityTop).Top < EntityTop + 135; }))
        << "the combo did not close";
    Shot("4-mesh");

    // Ctrl+Tab gives "Scene Hierarchy" the focus, and the navigation frame
    // leaves the "Entity" window; its File menu saves.
    for (int attempt = 0; attempt < 6 && Highlight(EntityLeft, EntityRight, 60, EntityTop).Found(); ++attempt) {
        m_Input->Key(ControlL, true);
        std::this_thread::sleep_for(600ms);
        Tap(Tab);
        m_Input->Key(ControlL, false);
        std::this_thread::sleep_for(900ms);
    }
    ASSERT_FALSE(Highlight(EntityLeft, EntityRight, 60, EntityTop).Found()) << "Scene Hierarchy did not take the focus";
    ChooseFileItem(2);
    const auto saved = [&](const fs::path& file) {
        for (int wait = 0; wait < 100 && !fs::exists(file); ++wait)
            std::this_thread::sleep_for(100ms);
        return fs::exists(file);
    };
    ASSERT_TRUE(saved(first)) << m_Program->Output();
    Shot("5-saved");

    ChooseFileItem(1);
    ChooseFileItem(2);
    ASSERT_TRUE(saved(second)) << m_Program->Output();

    const std::multiset<std::string> outline = Outline(first);
    EXPECT_EQ(outline.count("Entity: MeshComponent TagComponent TransformComponent"), 1u)
        << TestSupport::ReadFile(first);
    EXPECT_EQ(outline.size(), 2u);
    EXPECT_EQ(Outline(second), outline) << "the scene read back is the scene saved";
    EXPECT_NE(m_Program->Output().find("Deserialize Scene...\n\tfile: " + first.string()), std::string::npos);
    EXPECT_NE(TestSupport::ReadFile(m_Folder.Path() / "zenity.calls").find("--save"), std::string::npos);

    m_X.CloseRequest(m_Window);
    const std::optional<int> status = m_Program->Wait(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << m_Program->Output();
}
