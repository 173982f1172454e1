#pragma once

// The real program with its editor, for tests that drive it by real X input:
// it starts in a folder of its own with a start scene of one camera, writes
// out the rows it draws every frame (the row probe's file), and the fixture
// reads them back, so a test finds every row it clicks by what the editor
// drew, and knows when the interface sees the pointer and when a frame has
// passed. File dialogs are answered by a stand-in for zenity.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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

namespace EditorProgram {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// X keysyms and buttons.
constexpr unsigned long F4 = 0xffc1, Escape = 0xff1b;
constexpr unsigned int LeftButton = 1;

inline const char* const StartScene = R"(MainCamera: 5101
Entities:
  - Entity: 5101
    TagComponent: {Tag: Eye}
    TransformComponent: {Translation: [0, 1, 6], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CameraComponent: {FOV: 0.785398, Near: 0.1, Far: 100}
)";

// A stand-in for zenity: each dialog prints the next line of zenity.answers
// (cancelled when there is none) and notes its arguments in zenity.calls.
inline const char* const FakeZenity = R"sh(#!/bin/sh
folder="$(dirname "$0")/.."
echo "$@" >> "$folder/zenity.calls"
answer="$(head -n 1 "$folder/zenity.answers")"
sed -i 1d "$folder/zenity.answers"
[ -n "$answer" ] || exit 1
echo "$answer"
)sh";

// The kinds of rows the tests click, as the row file numbers them.
constexpr int StyledButtonRow = static_cast<int>(EditorUI::RowKind::StyledButton);
constexpr int ComboValueRow = static_cast<int>(EditorUI::RowKind::ComboValue);
constexpr int MenuRow = static_cast<int>(EditorUI::RowKind::Menu);
constexpr int MenuItemRow = static_cast<int>(EditorUI::RowKind::MenuItem);
constexpr int ListEntryRow = static_cast<int>(EditorUI::RowKind::ListEntry);

// The rows of the program's last whole frame, as its row file lists them.
struct Point {
    float X = 0, Y = 0;
};
struct Rect {
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    Point Centre() const { return {(X0 + X1) / 2, (Y0 + Y1) / 2}; }
    bool operator==(const Rect&) const = default;
};
struct Part {
    std::string Text;
    Rect Area;
};
struct Row {
    int Kind = -1;
    std::string Window, Label, Value;
    Rect Area;
    std::vector<Part> Parts;
};
struct Frame {
    int Number = -1;
    bool SeesPointer = false; // the interface has the pointer (not the game)
    Point Pointer;
    std::vector<Row> Rows;

    // The first row of that label (and kind, and window, when given), or null.
    const Row* Find(const std::string& label, int kind = -1, const std::string& window = "") const
    {
        for (const Row& row : Rows)
            if (row.Label == label && (kind < 0 || row.Kind == kind) && (window.empty() || row.Window == window))
                return &row;
        return nullptr;
    }
};

inline Rect ReadRect(std::istringstream& fields)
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

inline Frame ReadFrame(const fs::path& file)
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
        } else if (kind == "mouse") {
            std::string x, y;
            std::getline(fields, x, '\t');
            std::getline(fields, y, '\t');
            frame.Pointer = {std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr)};
            frame.SeesPointer = true;
        } else if (kind == "row") {
            Row row;
            std::string rowKind;
            std::getline(fields, rowKind, '\t');
            row.Kind = std::atoi(rowKind.c_str());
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

// Serial: its program takes the keyboard focus, and the test moves the pointer.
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
    // Frames are slow and uneven under the sanitizers, so every step below
    // waits for what the program drew, never for a fixed time.
    template <typename Done>
    Frame WaitFor(Done done, std::chrono::seconds timeout = 60s)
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

    // A key held for two whole frames, so that the game and the editor see it
    // go down and up.
    void Tap(unsigned long key)
    {
        m_Input->Key(key, true);
        Frames(2);
        m_Input->Key(key, false);
        Frames(2);
    }

    // Where the rectangle that `find` picks from a frame has settled: the same
    // in two frames one after the other (a popup's first frame is laid out
    // before it is placed). Empty after the timeout.
    template <typename Find>
    std::optional<Rect> Settled(Find find, std::chrono::seconds timeout = 60s)
    {
        std::optional<Rect> last;
        int lastFrame = -1;
        std::optional<Rect> settled;
        WaitFor(
            [&](const Frame& frame) {
                if (frame.Number == lastFrame)
                    return false;
                const std::optional<Rect> now = find(frame);
                const bool same = now && last && *now == *last && frame.Number == lastFrame + 1;
                last = now;
                lastFrame = frame.Number;
                if (same)
                    settled = now;
                return same;
            },
            timeout);
        return settled;
    }

    // Puts the pointer on the middle of the rectangle and, once the interface
    // sees it there, clicks the left button, each of press and release held
    // for two whole frames. One click acts once, so nothing is tried twice.
    bool Click(const Rect& area)
    {
        const int x = static_cast<int>(std::lround(area.Centre().X));
        const int y = static_cast<int>(std::lround(area.Centre().Y));
        m_X.WarpPointer(m_Window, x, y);
        const auto there = [&](const Frame& frame) {
            return frame.SeesPointer && std::abs(frame.Pointer.X - x) < 1.0f && std::abs(frame.Pointer.Y - y) < 1.0f;
        };
        if (!there(WaitFor(there))) {
            ADD_FAILURE() << "the interface did not see the pointer at " << x << ", " << y;
            return false;
        }
        Frames(1);
        m_Input->Button(LeftButton, true);
        Frames(2);
        m_Input->Button(LeftButton, false);
        Frames(2);
        return true;
    }

    // Clicks the row of that label, kind and window once it has settled.
    bool ClickRow(const std::string& label, int kind, const std::string& window = "")
    {
        const std::optional<Rect> area = Settled([&](const Frame& frame) -> std::optional<Rect> {
            const Row* row = frame.Find(label, kind, window);
            return row ? std::optional<Rect>(row->Area) : std::nullopt;
        });
        if (!area) {
            ADD_FAILURE() << "no row " << label << " in " << (window.empty() ? "any window" : window) << "\n"
                          << TestSupport::ReadFile(RowFile());
            return false;
        }
        return Click(*area);
    }

    // Clicks the item of an open combo row once it has settled.
    bool ClickItem(const std::string& combo, const std::string& item)
    {
        const std::optional<Rect> area = Settled([&](const Frame& frame) -> std::optional<Rect> {
            if (const Row* row = frame.Find(combo))
                for (const Part& part : row->Parts)
                    if (part.Text == item)
                        return part.Area;
            return std::nullopt;
        });
        if (!area) {
            ADD_FAILURE() << combo << " does not offer " << item << "\n" << TestSupport::ReadFile(RowFile());
            return false;
        }
        return Click(*area);
    }

    // F4 shows the editor; Escape opens the menu, which frees the pointer for
    // it. The first frames take a while under the sanitizers: F4 is held
    // until the editor has drawn the row named (the "Add Entity" button
    // unless told; no key repeats reach the program, so it is one press).
    void ShowEditorAndFreePointer(const std::string& label = "Add Entity", int kind = -1,
                                  const std::string& window = "")
    {
        const auto drawn = [&](const Frame& now) { return now.Find(label, kind, window) != nullptr; };
        m_Input->Key(F4, true);
        Frame frame = WaitFor(drawn, 120s);
        m_Input->Key(F4, false);
        Shot("1-editor");
        ASSERT_TRUE(drawn(frame)) << TestSupport::ReadFile(RowFile()) << m_Program->Output();

        Tap(Escape);
        frame = WaitFor([](const Frame& now) { return now.SeesPointer; });
        ASSERT_TRUE(frame.SeesPointer) << "Escape did not free the pointer";
    }

    // Chooses that item of the "Scene Hierarchy" window's File menu and waits
    // until its file dialog has taken its answer.
    void ChooseFileItem(const std::string& item)
    {
        const std::string before = TestSupport::ReadFile(m_Folder.Path() / "zenity.answers");
        ASSERT_TRUE(ClickRow("File", MenuRow, "Scene Hierarchy"));
        Shot("menu " + item);
        ASSERT_TRUE(ClickRow(item, MenuItemRow)) << "the File menu did not open";
        const auto asked = [&] { return TestSupport::ReadFile(m_Folder.Path() / "zenity.answers") != before; };
        WaitFor([&](const Frame&) { return asked(); });
        ASSERT_TRUE(asked()) << "no dialog was asked for " << item;
    }

    // Starts the program with a window of that size ("960x600"), chooses a
    // material from its list and checks its rows on the screen
    // (EditorProgramTest.cpp).
    void ChooseAMaterialAt(const std::string& size);

    void Shot(const std::string& name)
    {
        if (const char* folder = std::getenv("EV_EDITOR_SHOTS"))
            m_X.SavePng(m_Window, (fs::path(folder) / (name + ".png")).string());
    }

    // Closes the window: the program ends, and ends well.
    void ExpectCleanExitOnClose()
    {
        m_X.CloseRequest(m_Window);
        const std::optional<int> status = m_Program->Wait(60s);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << m_Program->Output();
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

} // namespace EditorProgram
