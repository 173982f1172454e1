#pragma once

// A Dear ImGui context without a window or GL, for testing editor code: fixed
// display size, the editor's fonts and style, and input a test injects frame
// by frame. While it lives, every EditorUI row drawn is recorded with its
// label, shown value and screen rectangle, so a test finds a row by label and
// clicks or drags at it.
//
//     TestSupport::ImGuiHarness ui;
//     float speed = 1.0f;
//     int mesh = 0;
//     std::string name = "Entity";
//     ui.SetContent([&] {
//         EditorUI::DragFloatRow("Speed", &speed, 0.0f, 10.0f, 0.1f);
//         EditorUI::ComboIndexRow("Mesh", &mesh, {"Cube", "Sphere"});
//         EditorUI::InputTextRow("Name", &name);
//     });
//     ui.Frame();                                          // draws once; rows are recorded
//     EXPECT_EQ(ui.Row("Speed").Value, "1.00");
//     ui.Drag(ui.Row("Speed").Center(), {40.0f, 0.0f});    // press, move 40 px right, release
//     ui.Click(ui.Row("Mesh").Center());                   // opens the combo ...
//     ui.Click(ui.Row("Mesh").Part("Sphere")->Center());   // ... and picks "Sphere"
//     ui.Click(ui.Row("Name").Center());                   // focuses the field, cursor at the end
//     ui.Type("Hero");                                     // name is still "Entity" ...
//     ui.TapKey(ImGuiKey_Enter);                           // ... and now "EntityHero"
//
// Content set with SetContent runs inside a borderless window "Rows" that
// covers the display; pass ContentWindow::None when the code under test opens
// its own windows. Gestures (Click, Drag, TapKey, Type) run the frames they
// need with the current content; Rows() and Row() describe the last frame
// drawn. A row's Parts name its pieces (the "X"/"Y"/"Z" fields of a three-float
// drag, the buttons of a two-button row, "field" and "..." of a path row, the
// items of an open combo). Quick successive clicks stay single clicks; use
// DoubleClick for a double one. An exception thrown by the content fails the
// test and the frame is still closed cleanly; ImGui's own asserts (an
// unbalanced push or pop) abort the test. Pair it with ScriptedChooser to
// answer file dialogs. Styled buttons and headings are recorded too, labelled
// by their text, and so are the hierarchy's tree nodes and the inspector's
// component sections (kinds TreeNode and Section, value "open" or "closed"). The fonts are the game's when the working folder is the
// repository's (as under ctest), ImGui's built-in one otherwise.
// One harness at a time: it owns the process's ImGui context.

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include <imgui.h>

#include "Engine/editor/RowProbe.h"

namespace TestSupport {

class ImGuiHarness : private EditorUI::RowProbe {
public:
    static constexpr float Width = 1280.0f;
    static constexpr float Height = 720.0f;
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    enum class ContentWindow { Covering, None };

    // The display is Width x Height unless given.
    explicit ImGuiHarness(ImVec2 display = ImVec2(Width, Height));
    ~ImGuiHarness() override;
    ImGuiHarness(const ImGuiHarness&) = delete;
    ImGuiHarness& operator=(const ImGuiHarness&) = delete;

    void SetContent(std::function<void()> content, ContentWindow window = ContentWindow::Covering);
    // A new display size from the next frame on, as when the program's window is resized.
    void SetDisplay(ImVec2 display) { m_Display = display; }
    // Runs frames with the input as it stands: NewFrame, the content, Render.
    void Frame(int count = 1);

    // Input state; it holds until changed and reaches ImGui in the next frame.
    void MoveMouse(ImVec2 position);
    void PressMouse(int button = 0);
    void ReleaseMouse(int button = 0);
    // Wheel steps (positive scrolls up) and typed text go to the next frame only.
    void Wheel(float steps);
    void QueueText(const std::string& utf8);
    // Key indices are ImGuiKey_ values (Enter, Escape, Tab, arrows, Backspace, A, ...).
    void PressKey(int key);
    void ReleaseKey(int key);
    void SetModifiers(bool ctrl, bool shift = false, bool alt = false);

    // Gestures, each running its frames (move there, press, release) and one
    // frame more, so that Rows() shows the result: a combo's list opened by a
    // click is already placed, a button's press has been reported.
    void Click(ImVec2 at, int button = 0);
    void DoubleClick(ImVec2 at);
    // Press at `from`, move by `offset` in `steps` frames, release.
    void Drag(ImVec2 from, ImVec2 offset, int steps = 4);
    void TapKey(int key);
    // Types the text in one frame.
    void Type(const std::string& utf8);

    // The rows recorded in the last frame, in drawing order.
    const std::vector<EditorUI::ProbedRow>& Rows() const { return m_Rows; }
    // The first row of that label (and window, when given), or null.
    const EditorUI::ProbedRow* FindRow(const std::string& label, const std::string& window = "") const;
    // As FindRow, but a missing row fails the test (listing the rows seen) and
    // an empty row off-screen is returned.
    EditorUI::ProbedRow Row(const std::string& label, const std::string& window = "") const;
    // Every recorded label, for failure messages.
    std::string Labels() const;
    // Whether the row lies whole inside what its window shows in the last
    // frame: not scrolled out of view, not past the window's edges.
    bool InView(const EditorUI::ProbedRow& row) const;

private:
    void Record(EditorUI::ProbedRow row) override;
    void DrawContent();

    ImVec2 m_Display;
    std::function<void()> m_Content;
    ContentWindow m_Window = ContentWindow::Covering;
    std::vector<EditorUI::ProbedRow> m_Rows;
    std::vector<EditorUI::ProbedRow> m_Recording;
    ImVec2 m_Mouse;
    bool m_MouseDown[5] = {};
    float m_Wheel = 0.0f;
    std::string m_Text;
    bool m_Keys[512] = {};
    bool m_Ctrl = false, m_Shift = false, m_Alt = false;
};

} // namespace TestSupport
