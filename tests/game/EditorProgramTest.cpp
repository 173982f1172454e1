// The real program with its editor, driven by real X input: F4 shows the
// editor, Escape frees the pointer, and clicks add an entity and a component,
// save the scene through the file dialog and open it again, a save that
// cannot be written and a file that cannot be opened show in the hierarchy
// window, and the tree takes a click in the smallest window. The program
// writes out the rows it draws (the row probe's file), so the test finds
// every row it clicks by what the editor drew, and knows when the interface
// sees the pointer and when a frame has passed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// X keysyms and buttons.
constexpr unsigned long F4 = 0xffc1, Escape = 0xff1b;
constexpr unsigned int LeftButton = 1;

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

// The kinds of rows this test clicks, as the row file numbers them.
constexpr int StyledButtonRow = static_cast<int>(EditorUI::RowKind::StyledButton);
constexpr int ComboValueRow = static_cast<int>(EditorUI::RowKind::ComboValue);
constexpr int MenuRow = static_cast<int>(EditorUI::RowKind::Menu);
constexpr int MenuItemRow = static_cast<int>(EditorUI::RowKind::MenuItem);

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

// The failure colour's pixels in that part of the picture: red text over the
// window's dark background.
int RedPixels(const TestSupport::Picture& picture, const Rect& area)
{
    int red = 0;
    for (int y = std::max(0, static_cast<int>(area.Y0)); y < static_cast<int>(area.Y1) && y < picture.Height; ++y)
        for (int x = std::max(0, static_cast<int>(area.X0)); x < static_cast<int>(area.X1) && x < picture.Width; ++x) {
            const TestSupport::Rgb pixel = picture.At(x, y);
            red += pixel.R > 180 && pixel.G < 140 && pixel.B < 140;
        }
    return red;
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

} // namespace

TEST_F(EditorProgramSerial, F4ThenAddAnEntityAndAComponentSaveAndOpenTheSceneAgain)
{
    const fs::path first = m_Folder.Path() / "first.scene";
    const fs::path second = m_Folder.Path() / "second.scene";
    Answer(first.string() + "\n" + first.string() + "\n" + second.string() + "\n");
    ASSERT_TRUE(Start());

    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());

    // The new entity is selected, and its inspector offers "Add Comp.".
    ASSERT_TRUE(ClickRow("Add Entity", StyledButtonRow, "Entity"));
    Shot("2-added");
    ASSERT_TRUE(ClickRow("Add Comp.", ComboValueRow)) << "no entity was added";
    Shot("3-combo");
    ASSERT_TRUE(ClickItem("Add Comp.", "Mesh"));
    // The component's section (drawn in a child of the "Entity" window).
    const Frame frame = WaitFor([](const Frame& now) {
        const Row* combo = now.Find("Add Comp.");
        return combo && combo->Parts.empty() && now.Find("Mesh") != nullptr;
    });
    Shot("4-mesh");
    ASSERT_NE(frame.Find("Mesh"), nullptr) << "no Mesh section";

    const auto saved = [&](const fs::path& file) {
        WaitFor([&](const Frame&) { return fs::exists(file); });
        return fs::exists(file);
    };
    ChooseFileItem("Save...");
    ASSERT_TRUE(saved(first)) << m_Program->Output();
    Shot("5-saved");

    ChooseFileItem("Open...");
    ChooseFileItem("Save...");
    ASSERT_TRUE(saved(second)) << m_Program->Output();

    const std::multiset<std::string> outline = Outline(first);
    EXPECT_EQ(outline.count("Entity: MeshComponent TagComponent TransformComponent"), 1u)
        << TestSupport::ReadFile(first);
    EXPECT_EQ(outline.size(), 2u);
    EXPECT_EQ(Outline(second), outline) << "the scene read back is the scene saved";
    EXPECT_NE(m_Program->Output().find("Deserialize Scene...\n\tfile: " + first.string()), std::string::npos);
    EXPECT_NE(TestSupport::ReadFile(m_Folder.Path() / "zenity.calls").find("--save"), std::string::npos);

    ExpectCleanExitOnClose();
}

TEST_F(EditorProgramSerial, AFailedSceneSaveShowsItsRowInTheHierarchyWindow)
{
    // No file can be made in /proc, not even by root, for whom a folder's
    // read-only mode changes nothing.
    const std::string target = "/proc/self/saved.scene";
    Answer(target + "\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());
    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Save..."));

    WaitFor([&](const Frame& now) {
        const Row* row = now.Find("Save failed", -1, "Scene Hierarchy");
        return row && row->Value == target;
    });
    // A row's first frame lays its columns out before they have their widths.
    const Frame frame = Frames(3);
    Shot("save-failed");
    const Row* row = frame.Find("Save failed", -1, "Scene Hierarchy");
    ASSERT_NE(row, nullptr) << TestSupport::ReadFile(RowFile()) << m_Program->Output();
    EXPECT_EQ(row->Value, target);
    EXPECT_NE(m_Program->Output().find("The scene could not be saved to " + target), std::string::npos)
        << m_Program->Output();

    // The row is on the screen, in red: the path's text is drawn in the
    // failure colour over the window's dark background.
    const Row* menu = frame.Find("File", MenuRow, "Scene Hierarchy");
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(row->Area.Y0, menu->Area.Y1) << "below the menu bar";
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), row->Area), 20) << "no red text where the row is";

    ExpectCleanExitOnClose();
}

// A scene file that cannot be read shows a red "Open failed" row naming it
// in the hierarchy window, and a file that is read ends it.
TEST_F(EditorProgramSerial, AFailedSceneOpenShowsItsRowUntilAnOpenSucceeds)
{
    const fs::path bad = m_Folder.Path() / "notes.scene";
    const fs::path good = m_Folder.Path() / "good.scene";
    m_Folder.Write("notes.scene", "just a line of text\n");
    m_Folder.Write("good.scene", StartScene);
    Answer(bad.string() + "\n" + good.string() + "\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());
    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Open..."));

    const auto failed = [](const Frame& now) {
        const Row* row = now.Find("Open failed", -1, "Scene Hierarchy");
        return row && row->Value.size() >= 11 && row->Value.substr(row->Value.size() - 11) == "notes.scene";
    };
    WaitFor(failed);
    const Frame frame = Frames(3);
    Shot("open-failed");
    ASSERT_TRUE(failed(frame)) << TestSupport::ReadFile(RowFile()) << m_Program->Output();
    const Row* row = frame.Find("Open failed", -1, "Scene Hierarchy");
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), row->Area), 20) << "no red text where the row is";
    EXPECT_NE(m_Program->Output().find("could not be read; the current scene is kept"), std::string::npos);
    EXPECT_NE(frame.Find("Add Entity"), nullptr) << "the scene is kept";

    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Open..."));
    const Frame after = WaitFor([](const Frame& now) { return !now.Find("Open failed"); });
    Shot("open-failed-then-read");
    EXPECT_EQ(after.Find("Open failed"), nullptr) << TestSupport::ReadFile(RowFile());
    EXPECT_NE(m_Program->Output().find("Deserialize Scene...\n\tfile: " + good.string()), std::string::npos);

    ExpectCleanExitOnClose();
}

namespace {

constexpr int ListEntryRow = static_cast<int>(EditorUI::RowKind::ListEntry);
constexpr int TreeNodeRow = static_cast<int>(EditorUI::RowKind::TreeNode);
constexpr int SectionRow = static_cast<int>(EditorUI::RowKind::Section);

// The editor's colours as the screen shows them: a field's frame, and the
// light glyphs of its text.
bool IsFieldColour(const TestSupport::Rgb& pixel)
{
    return std::abs(pixel.R - 51) <= 4 && std::abs(pixel.G - 52) <= 4 && std::abs(pixel.B - 54) <= 4;
}
bool IsGlyph(const TestSupport::Rgb& pixel)
{
    return pixel.Brightness() > 450;
}

struct Counted {
    int Field = 0, Glyph = 0, All = 0;
};
Counted Count(const TestSupport::Picture& picture, const Rect& area)
{
    Counted counted;
    for (int y = static_cast<int>(area.Y0) + 1; y < static_cast<int>(area.Y1) - 1; ++y)
        for (int x = static_cast<int>(area.X0) + 1; x < static_cast<int>(area.X1) - 1; ++x) {
            if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height)
                continue;
            const TestSupport::Rgb pixel = picture.At(x, y);
            ++counted.All;
            counted.Field += IsFieldColour(pixel) ? 1 : 0;
            counted.Glyph += IsGlyph(pixel) ? 1 : 0;
        }
    return counted;
}

} // namespace

// Choosing a material in its list shows the "Material" editor's rows at
// once, in front of the windows it opens over: the three fields of its
// "Ambient" row, read from the screen, are fields with numbers in them.
TEST_F(EditorProgramSerial, AMaterialChosenFromItsListShowsItsRowsOnTheScreenAtOnce)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("ArenaFloor", ListEntryRow, "Material Library"));

    ASSERT_TRUE(ClickRow("ArenaFloor", ListEntryRow, "Material Library"));
    const auto ambient = [](const Frame& now) -> std::optional<Rect> {
        const Row* row = now.Find("Ambient", -1, "Material");
        return row && row->Parts.size() == 3 ? std::optional<Rect>(row->Area) : std::nullopt;
    };
    ASSERT_TRUE(Settled(ambient).has_value()) << "the material editor shows no Ambient row";
    Frame frame = Frames(2);
    const Row* row = frame.Find("Ambient", -1, "Material");
    ASSERT_NE(row, nullptr);
    const TestSupport::Picture picture = m_X.Capture(m_Window);
    Shot("material-chosen");
    ASSERT_FALSE(picture.Empty());
    for (const Part& field : row->Parts) {
        const Counted counted = Count(picture, field.Area);
        EXPECT_GT(counted.Field * 2, counted.All) << "field " << field.Text << " of Ambient is not in view";
        EXPECT_GT(counted.Glyph, 10) << "field " << field.Text << " of Ambient shows no number";
    }
    // The label, in the 150-pixel column left of the fields.
    const Counted label = Count(picture, {row->Area.X0 - 150.0f, row->Area.Y0, row->Area.X0 - 8.0f, row->Area.Y1});
    EXPECT_GT(label.Glyph, 10) << "the Ambient label is not in view";

    m_X.CloseRequest(m_Window);
    const std::optional<int> status = m_Program->Wait(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << m_Program->Output();
}


// An entity clicked in the tree after a material was chosen shows its
// inspector at once, in front of the material editor it opened over: the
// title of its "Transform" section, read from the screen, is a section
// header with its title in it.
TEST_F(EditorProgramSerial, AnEntityChosenAfterAMaterialShowsItsInspectorOnTheScreenAtOnce)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    m_Folder.Write("assets/scenes/test.scene", std::string(StartScene) + R"(  - Entity: 5102
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
)");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("ArenaFloor", ListEntryRow, "Material Library"));

    ASSERT_TRUE(ClickRow("ArenaFloor", ListEntryRow, "Material Library"));
    ASSERT_TRUE(Settled([](const Frame& now) -> std::optional<Rect> {
                    const Row* row = now.Find("Ambient", -1, "Material");
                    return row ? std::optional<Rect>(row->Area) : std::nullopt;
                }).has_value())
        << "the material editor did not open";
    Shot("material-then-player-1");
    ASSERT_TRUE(ClickRow("Player", TreeNodeRow, "Scene Hierarchy"));

    const auto section = [](const Frame& now) -> std::optional<Rect> {
        const Row* tag = now.Find("Tag", -1, "Entity");
        const Row* row = now.Find("Transform", SectionRow, "Entity");
        return tag && tag->Value == "Player" && row ? std::optional<Rect>(row->Area) : std::nullopt;
    };
    const std::optional<Rect> title = Settled(section);
    ASSERT_TRUE(title.has_value()) << "the inspector shows no Player\n" << TestSupport::ReadFile(RowFile());
    Frame frame = Frames(2);
    EXPECT_EQ(frame.Find("Ambient", -1, "Material"), nullptr) << "the material editor stays open";
    const TestSupport::Picture picture = m_X.Capture(m_Window);
    Shot("material-then-player-2");
    ASSERT_FALSE(picture.Empty());
    // The header's left part holds its title: the header's colour with
    // light glyphs in it, where the material editor would show its labels
    // over the window's background.
    const Counted header = Count(picture, {title->X0, title->Y0, title->X0 + 140.0f, title->Y1});
    EXPECT_GT(header.Field * 2, header.All) << "the Transform section's header is not in view";
    EXPECT_GT(header.Glyph, 10) << "the Transform section's header shows no title";

    ExpectCleanExitOnClose();
}

// In the smallest window the tree shows its entities with the editors
// collapsed, as at the start: one is chosen with a click, nothing collapsed
// first, and its inspector shows it.
TEST_F(EditorProgramSerial, AtTheSmallestSizeAnEntityIsChosenFromTheTreeWithNoCollapseFirst)
{
    m_Folder.Write("config.yaml", "window: {width: 640, height: 400}\n");
    std::string scene = StartScene;
    std::uint32_t id = 5102;
    for (const char* tag : {"Altar", "Brazier", "Chest", "Torch"})
        scene += "  - Entity: " + std::to_string(id++) + "\n    TagComponent: {Tag: " + tag +
                 "}\n    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n";
    m_Folder.Write("assets/scenes/test.scene", scene);
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("Chest", TreeNodeRow, "Scene Hierarchy"));
    Shot("small-tree");

    ASSERT_TRUE(ClickRow("Chest", TreeNodeRow, "Scene Hierarchy"));
    const Frame frame = WaitFor([](const Frame& now) {
        const Row* tag = now.Find("Tag", -1, "Entity");
        return tag && tag->Value == "Chest";
    });
    Shot("small-tree-chosen");
    const Row* tag = frame.Find("Tag", -1, "Entity");
    ASSERT_NE(tag, nullptr) << "the inspector shows no entity\n" << TestSupport::ReadFile(RowFile());
    EXPECT_EQ(tag->Value, "Chest");

    ExpectCleanExitOnClose();
}
