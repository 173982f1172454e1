// The real program with its editor, driven by real X key events: F4 shows
// the editor, which adds an entity and a component, saves the scene through
// the file dialog and opens it again. The program writes out the rows it
// draws (the row probe's file), so the test finds them and the keyboard
// navigation by what the editor drew, frame by frame.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <yaml-cpp/yaml.h>

#include "Engine/editor/RowProbe.h"
#include "GameProgram.h"
#include "support/ProgramWindow.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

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

// The rows of the program's last whole frame, as its row file lists them.
struct Rect {
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    float Centre() const { return (Y0 + Y1) / 2; }
    float Height() const { return Y1 - Y0; }
};
struct Part {
    std::string Text;
    Rect Area;
};
struct Row {
    std::string Window, Label, Value;
    Rect Area;
    std::vector<Part> Parts;
};
struct Frame {
    int Number = -1;
    bool HasNav = false;
    std::string NavWindow;
    std::string WindowingTarget;
    int NavLayer = 0;
    Rect Nav;
    std::vector<Row> Rows;

    const Row* Find(const std::string& label) const
    {
        for (const Row& row : Rows)
            if (row.Label == label)
                return &row;
        return nullptr;
    }
    // Whether the navigation's item lies across the rectangle's middle.
    bool NavOn(const std::string& window, const Rect& area) const
    {
        return HasNav && NavWindow == window && Nav.Y0 <= area.Centre() && area.Centre() <= Nav.Y1;
    }
};

Rect ReadRect(std::istringstream& fields)
{
    Rect rect;
    std::string x0, y0, x1, y1;
    std::getline(fields, x0, '\t');
    std::getline(fields, y0, '\t');
    std::getline(fields, x1, '\t');
    std::getline(fields, y1, '\t');
    try {
        rect = {std::stof(x0), std::stof(y0), std::stof(x1), std::stof(y1)};
    } catch (const std::exception&) {
    }
    return rect;
}

Frame ReadFrame(const fs::path& file)
{
    Frame frame;
    std::istringstream text(TestSupport::ReadFile(file));
    std::string line;
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        if (kind == "frame") {
            std::string number;
            std::getline(fields, number, '\t');
            frame.Number = std::atoi(number.c_str());
        } else if (kind == "nav") {
            std::string layer;
            std::getline(fields, frame.NavWindow, '\t');
            std::getline(fields, layer, '\t');
            frame.NavLayer = std::atoi(layer.c_str());
            frame.Nav = ReadRect(fields);
            frame.HasNav = true;
        } else if (kind == "windowing") {
            std::getline(fields, frame.WindowingTarget, '\t');
        } else if (kind == "row") {
            Row row;
            std::string rowKind;
            std::getline(fields, rowKind, '\t');
            std::getline(fields, row.Window, '\t');
            std::getline(fields, row.Label, '\t');
            std::getline(fields, row.Value, '\t');
            row.Area = ReadRect(fields);
            frame.Rows.push_back(std::move(row));
        } else if (kind == "part" && !frame.Rows.empty()) {
            Part part;
            std::getline(fields, part.Text, '\t');
            part.Area = ReadRect(fields);
            frame.Rows.back().Parts.push_back(std::move(part));
        }
    }
    return frame;
}

// Serial: its program takes the keyboard focus and captures the pointer.
class EditorProgramSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        const std::string rows = std::string(EditorUI::RowFileVariable) + "=" + RowFile().string();
        m_Program =
            std::make_unique<TestSupport::Program>(m_Folder.Path(), true, std::vector<std::string>{path, rows});
        EXPECT_TRUE(m_Program->Started());
        EXPECT_TRUE(m_X.IsOpen());
        m_Window = TestSupport::WaitForWindow(m_X, *m_Program, 60s);
        EXPECT_NE(m_Window, 0u) << m_Program->Output();
        if (m_Window)
            m_Input = std::make_unique<TestSupport::XEvents>(m_X.InputTo(m_Window));
        return m_Window != 0;
    }

    fs::path RowFile() const { return m_Folder.Path() / "rows.txt"; }
    Frame Now() const { return ReadFrame(RowFile()); }

    // The frame once `done` holds for it; the last one seen after the timeout.
    template <typename Done>
    Frame WaitFor(Done done, std::chrono::seconds timeout = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Frame frame = Now();
        while (!done(frame) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            frame = Now();
        }
        return frame;
    }

    // Waits until the program has drawn `count` more whole frames.
    Frame Frames(int count)
    {
        const int from = Now().Number;
        return WaitFor([&](const Frame& frame) { return frame.Number >= from + count; });
    }

    // A key held for two whole frames, so that the editor sees it go down and
    // up: frames are slow and uneven under the sanitizers, so the steps below
    // look at the rows after each key and try again until it has happened.
    void Tap(unsigned long key)
    {
        m_Input->Key(key, true);
        Frames(2);
        m_Input->Key(key, false);
        Frames(2);
    }

    // Moves the navigation onto the item across the rectangle of that window.
    bool NavigateTo(const std::string& window, const Rect& area)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Frame frame = Frames(1);
            if (frame.NavOn(window, area))
                return true;
            Tap(frame.HasNav && frame.NavWindow == window && frame.Nav.Centre() > area.Centre() ? Up : Down);
        }
        ADD_FAILURE() << "the navigation did not reach y = " << area.Centre() << " of " << window;
        return false;
    }

    // Presses Space until `done` holds for a frame. Space is pressed again
    // only after ten whole frames without the effect, however long they take:
    // on a loaded machine a few seconds may be only a frame or two, and a
    // second press then would act twice (reopen a combo and take another item).
    template <typename Done>
    bool Activate(Done done)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Tap(Space);
            const int from = Now().Number;
            const Frame frame =
                WaitFor([&](const Frame& now) { return done(now) || now.Number >= from + 10; }, 120s);
            if (done(frame))
                return true;
        }
        return false;
    }

    // Opens the File menu of "Scene Hierarchy" (which must have the focus)
    // and chooses its item (0 New, 1 Open..., 2 Save...), once the dialog's
    // answer file has been used.
    void ChooseFileItem(int item)
    {
        const std::string before = TestSupport::ReadFile(m_Folder.Path() / "zenity.answers");
        // Alt moves the navigation into the menu bar, onto "File".
        const auto onFile = [](const Frame& frame) {
            return frame.HasNav && frame.NavWindow == "Scene Hierarchy" && frame.NavLayer == 1;
        };
        for (int attempt = 0; attempt < 6 && !onFile(Frames(1)); ++attempt)
            Tap(AltL);
        ASSERT_TRUE(onFile(Now())) << "Alt did not reach the File menu";
        // Space opens it, with the navigation on its first item.
        const auto inMenu = [](const Frame& frame) {
            return frame.HasNav && frame.NavWindow.rfind("##Menu", 0) == 0;
        };
        for (int attempt = 0; attempt < 5 && !inMenu(Frames(1)); ++attempt)
            Tap(Space);
        Shot("menu");
        const Frame first = Now();
        ASSERT_TRUE(inMenu(first)) << "the File menu did not open";
        Rect wanted = first.Nav;
        wanted.Y0 += item * first.Nav.Height();
        wanted.Y1 += item * first.Nav.Height();
        ASSERT_TRUE(NavigateTo(first.NavWindow, wanted));
        ASSERT_TRUE(Activate([&](const Frame&) {
            return TestSupport::ReadFile(m_Folder.Path() / "zenity.answers") != before;
        })) << "no dialog was asked";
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

    TestSupport::RunFolder m_Folder{StartScene};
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
    // "Entity" window's "Add Entity" button is drawn.
    const auto hasRow = [](const std::string& label) {
        return [label](const Frame& frame) { return frame.Find(label) != nullptr; };
    };
    m_Input->Key(F4, true);
    std::this_thread::sleep_for(1500ms);
    m_Input->Key(F4, false);
    Frame frame = WaitFor(hasRow("Add Entity"), 60s);
    Shot("1-editor");
    ASSERT_NE(frame.Find("Add Entity"), nullptr) << TestSupport::ReadFile(RowFile()) << m_Program->Output();

    // The "Entity" window has the keyboard focus (it appeared last); an arrow
    // key puts the navigation to work on its only item.
    Tap(Down);
    ASSERT_TRUE(NavigateTo("Entity", frame.Find("Add Entity")->Area));
    // The new entity is selected, and its inspector offers "Add Comp.".
    const bool added = Activate(hasRow("Add Comp."));
    Shot("2-added");
    ASSERT_TRUE(added) << "no entity was added";
    ASSERT_TRUE(NavigateTo("Entity", Now().Find("Add Comp.")->Area));
    const auto listed = [](const Frame& frame) {
        const Row* combo = frame.Find("Add Comp.");
        return combo && !combo->Parts.empty();
    };
    ASSERT_TRUE(Activate(listed)) << "the combo did not open";
    Shot("3-combo");
    frame = Now();
    const Part* mesh = nullptr;
    for (const Part& part : frame.Find("Add Comp.")->Parts)
        if (part.Text == "Mesh")
            mesh = &part;
    ASSERT_NE(mesh, nullptr) << "the combo does not offer Mesh";
    ASSERT_TRUE(NavigateTo(frame.NavWindow, mesh->Area));
    // The component's section (drawn in a child of the "Entity" window).
    ASSERT_TRUE(Activate([](const Frame& frame) {
        const Row* combo = frame.Find("Add Comp.");
        return combo && combo->Parts.empty() && frame.Find("Mesh") != nullptr;
    })) << "no Mesh section";
    Shot("4-mesh");

    // Ctrl held, Tab steps through the windows until "Scene Hierarchy" is the
    // one chosen; Ctrl's release gives it the focus, and the navigation leaves
    // the "Entity" window. Its File menu saves.
    const auto inHierarchy = [](const Frame& frame) { return frame.HasNav && frame.NavWindow == "Scene Hierarchy"; };
    for (int attempt = 0; attempt < 3 && !inHierarchy(Frames(1)); ++attempt) {
        m_Input->Key(ControlL, true);
        Frames(1);
        for (int step = 0; step < 16 && Now().WindowingTarget != "Scene Hierarchy"; ++step)
            Tap(Tab);
        m_Input->Key(ControlL, false);
        Frames(2);
    }
    ASSERT_TRUE(inHierarchy(Now())) << "Scene Hierarchy did not take the focus";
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
