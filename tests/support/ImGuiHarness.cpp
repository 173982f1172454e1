/*
 * Feeds stored input to an ImGui context and keeps the editor rows each frame draws. The input
 * setters only change members; Frame copies them into ImGuiIO, runs the content between NewFrame
 * and Render, then turns m_Recording, filled through Record, into m_Rows. Gestures are sequences
 * of setters and Frame calls, so that ImGui sees a press and its release in separate frames.
 */
#include "support/ImGuiHarness.h"

#include <cfloat>
#include <cstdio>
#include <exception>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/core/ImGuiAPI.h"

namespace TestSupport {

namespace {

// ImGui reports each stack it unwinds after an exception; all go into one failure.
void NoteRecovery(void* notes, const char* format, ...)
{
    // The notes pointer is the std::string that Frame passes in; a message over 511 characters is
    // cut short.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    *static_cast<std::string*>(notes) += std::string("\n  ") + text;
}

} // namespace

// ImGui reads a position of -FLT_MAX as no mouse, so nothing is hovered until MoveMouse is called.
ImGuiHarness::ImGuiHarness(ImVec2 display) : m_Display(display), m_Mouse(-FLT_MAX, -FLT_MAX)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    Engine::ImGuiAPI::ConfigureContext();

    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // tests must not leave an imgui.ini behind
    io.LogFilename = nullptr;
    io.DisplaySize = m_Display;
    io.DeltaTime = FrameSeconds;
    // With zero, no second press counts as a double click; DoubleClick raises this for its own
    // frames.
    io.MouseDoubleClickTime = 0.0f;
    // Maps each ImGuiKey_ value to itself, so PressKey(ImGuiKey_Enter) sets the very KeysDown slot
    // ImGui looks up.
    for (int key = 0; key < ImGuiKey_COUNT; ++key)
        io.KeyMap[key] = key;
    // The atlas is built but never uploaded: ImGui needs only its glyph data.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    EditorUI::SetRowProbe(this);
}

ImGuiHarness::~ImGuiHarness()
{
    // Unhooked first, so that no row drawn later reaches a harness that is gone.
    EditorUI::SetRowProbe(nullptr);
    ImGui::DestroyContext();
}

void ImGuiHarness::SetContent(std::function<void()> content, ContentWindow window)
{
    // The content runs again in each frame, so whatever it captures by reference must outlive the
    // last Frame call.
    m_Content = std::move(content);
    m_Window = window;
}

void ImGuiHarness::DrawContent()
{
    if (m_Window == ContentWindow::None) {
        if (m_Content)
            m_Content();
        return;
    }
    // Position and size apply to the next Begin only; setting them each frame also lets a size
    // from SetDisplay take effect.
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(m_Display);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("Rows", nullptr, flags);
    if (m_Content)
        m_Content();
    ImGui::End();
}

void ImGuiHarness::Frame(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = m_Display;
        io.DeltaTime = FrameSeconds;
        io.MousePos = m_Mouse;
        for (int button = 0; button < 5; ++button)
            io.MouseDown[button] = m_MouseDown[button];
        io.MouseWheel = m_Wheel;
        // Zeroed at once, so Frame(3) scrolls in its first frame only.
        m_Wheel = 0.0f;
        for (int key = 0; key < 512; ++key)
            io.KeysDown[key] = m_Keys[key];
        io.KeyCtrl = m_Ctrl;
        io.KeyShift = m_Shift;
        io.KeyAlt = m_Alt;
        if (!m_Text.empty())
            io.AddInputCharactersUTF8(m_Text.c_str());
        m_Text.clear();

        m_Recording.clear();
        ImGui::NewFrame();
        // Stays true unless the content returns normally, so an exception with an empty message
        // still counts.
        bool threw = true;
        std::string thrown;
        try {
            DrawContent();
            threw = false;
        } catch (const std::exception& error) {
            thrown = error.what();
        } catch (...) {
            thrown = "something that is no std::exception";
        }
        if (threw) {
            std::string notes;
            // A throw skips the End and Pop calls still due, DrawContent's own End among them;
            // this closes what is open so that Render finds balanced stacks.
            ImGui::ErrorCheckEndFrameRecover(NoteRecovery, &notes);
            ADD_FAILURE() << "The frame's content threw: " << thrown << notes;
        }
        ImGui::Render();
        m_Rows = std::move(m_Recording);
        m_Recording.clear();
    }
}

void ImGuiHarness::Record(EditorUI::ProbedRow row)
{
    m_Recording.push_back(std::move(row));
}

void ImGuiHarness::MoveMouse(ImVec2 position)
{
    m_Mouse = position;
}

void ImGuiHarness::PressMouse(int button)
{
    m_MouseDown[button] = true;
}

void ImGuiHarness::ReleaseMouse(int button)
{
    m_MouseDown[button] = false;
}

void ImGuiHarness::Wheel(float steps)
{
    m_Wheel += steps;
}

void ImGuiHarness::QueueText(const std::string& utf8)
{
    m_Text += utf8;
}

void ImGuiHarness::PressKey(int key)
{
    m_Keys[key] = true;
}

void ImGuiHarness::ReleaseKey(int key)
{
    m_Keys[key] = false;
}

void ImGuiHarness::SetModifiers(bool ctrl, bool shift, bool alt)
{
    m_Ctrl = ctrl;
    m_Shift = shift;
    m_Alt = alt;
}

void ImGuiHarness::Click(ImVec2 at, int button)
{
    // The pointer rests on the item for a frame before the press. Press and release need a frame
    // each: both before one Frame would leave the button as it was.
    MoveMouse(at);
    Frame();
    PressMouse(button);
    Frame();
    ReleaseMouse(button);
    Frame();
    Frame(); // the frame after: rows as they look once the gesture is over
}

void ImGuiHarness::DoubleClick(ImVec2 at)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDoubleClickTime = 0.30f;
    Click(at);
    // The second press comes three frames after the first, 3/60 = 0.05 s, well inside the 0.30
    // allowed.
    PressMouse(0);
    Frame();
    ReleaseMouse(0);
    Frame();
    io.MouseDoubleClickTime = 0.0f;
    Frame();
}

void ImGuiHarness::Drag(ImVec2 from, ImVec2 offset, int steps)
{
    MoveMouse(from);
    Frame();
    PressMouse(0);
    Frame();
    for (int step = 1; step <= steps; ++step) {
        // With an offset of 40 and 4 steps the mouse goes to 10, 20, 30 and 40; zero steps leave a
        // press and release in place.
        const float part = static_cast<float>(step) / static_cast<float>(steps);
        MoveMouse(ImVec2(from.x + offset.x * part, from.y + offset.y * part));
        Frame();
    }
    ReleaseMouse(0);
    Frame();
    Frame(); // the frame after: rows as they look once the gesture is over
}

void ImGuiHarness::TapKey(int key)
{
    PressKey(key);
    Frame();
    ReleaseKey(key);
    Frame();
    Frame(); // the frame after: rows as they look once the gesture is over
}

void ImGuiHarness::Type(const std::string& utf8)
{
    QueueText(utf8);
    Frame();
}

// The pointer leads into m_Rows and is good only until the next Frame; Row returns a copy instead.
const EditorUI::ProbedRow* ImGuiHarness::FindRow(const std::string& label, const std::string& window) const
{
    for (const EditorUI::ProbedRow& row : m_Rows) {
        if (row.Label == label && (window.empty() || row.Window == window))
            return &row;
    }
    return nullptr;
}

EditorUI::ProbedRow ImGuiHarness::Row(const std::string& label, const std::string& window) const
{
    if (const EditorUI::ProbedRow* row = FindRow(label, window))
        return *row;
    ADD_FAILURE() << "No row \"" << label << "\"" << (window.empty() ? "" : " in window \"" + window + "\"")
                  << " in the last frame; rows: " << Labels();
    // ADD_FAILURE lets the test run on, and a rectangle this far off-screen keeps a following
    // click from hitting anything.
    EditorUI::ProbedRow missing;
    missing.Min = missing.Max = ImVec2(-FLT_MAX, -FLT_MAX);
    return missing;
}

std::string ImGuiHarness::Labels() const
{
    std::string labels;
    for (const EditorUI::ProbedRow& row : m_Rows) {
        if (!labels.empty())
            labels += ", ";
        labels += "\"" + row.Label + "\" (" + row.Window + ")";
    }
    return labels.empty() ? "none" : labels;
}

bool ImGuiHarness::InView(const EditorUI::ProbedRow& row) const
{
    // An unknown window name gives null, which counts as not in view, as does a row that is only
    // partly clipped.
    const ImGuiWindow* window = ImGui::FindWindowByName(row.Window.c_str());
    return window && window->Active && !window->Collapsed &&
           window->InnerClipRect.Contains(ImRect(row.Min, row.Max));
}

} // namespace TestSupport
