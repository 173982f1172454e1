/*
 * Runs the interface through the application's life: Init builds the context and both backends,
 * Begin and End enclose the drawing of one frame, and Shutdown saves the layout and takes
 * everything down in reverse. Two flags guard the order of calls, one for a finished Init and one
 * for settings already read. The pointer and text queries look into ImGui's internal state, so
 * that an input event can be sorted when it arrives.
 */
#include "Engine/core/ImGuiAPI.h"

#include <cfloat>
#include <string>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "Engine/core/Application.h"
#include "Engine/core/FontAtlas.h"
#include "Engine/core/ImGuiSettingsFile.h"
#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/WindowImpl.h"

namespace Engine {

namespace {

bool s_Initialized = false;
// Read before the first frame, written when ImGui asks and at shut-down.
ImGuiSettingsFile s_Settings;
// Keeps the file to one read per context; Shutdown clears it, so a context made by a later Init
// reads the file anew.
bool s_SettingsRead = false;

// The shipped fonts are some hundred kilobytes each.
constexpr FileLimit FontFiles{Megabytes(32), "a font file"};

// The position here becomes the font's index in the atlas, so the order has to match RegularFont,
// BoldFont and HeadingFont: 0 is Regular at 18, 1 is Bold at 18, 2 is Regular again at 24.
const FontRequest s_Fonts[] = {
    {"assets/fonts/opensans/OpenSans-Regular.ttf", 18.0f},
    {"assets/fonts/opensans/OpenSans-Bold.ttf", 18.0f},
    {"assets/fonts/opensans/OpenSans-Regular.ttf", 24.0f},
};

FontFileBytes ReadFontFile(const std::string& path)
{
    FontFileBytes file;
    file.Bytes = RegularFile::ReadBytes(path, FontFiles, file.Problem);
    return file;
}

} // namespace

void ImGuiAPI::Init()
{
    ENGINE_INFO("ImGuiAPI::Init...");

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ConfigureContext();

    // With true, the GLFW backend installs its own callbacks and passes events on to those set
    // before; callbacks set on the window afterwards would cut ImGui off.
    ImGui_ImplGlfw_InitForOpenGL(GlfwWindowOf(Application::Get().GetWindow()), true);
    ImGui_ImplOpenGL3_Init("#version 410");
    s_Initialized = true;
}

void ImGuiAPI::ConfigureContext()
{
    ImGuiIO& io = ImGui::GetIO();
    // This ImGui has neither docking nor extra viewports; keyboard navigation only.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;

    // Every font index exists: a font that cannot be used is ImGui's own.
    AddFonts(*io.Fonts, s_Fonts, ReadFontFile);
    io.FontDefault = io.Fonts->Fonts[RegularFont];

    // Fills the whole colour table, so it has to run before ApplyEditorColors, which replaces only
    // some entries.
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;

    ApplyEditorColors();
}

namespace {

bool IsCursorCaptured(GLFWwindow* window)
{
    return glfwGetInputMode(window, GLFW_CURSOR) == GLFW_CURSOR_DISABLED;
}

} // namespace

void ImGuiAPI::Begin()
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // A captured cursor is the game's (mouse look, spells); where its hidden
    // position wanders, the interface must not click.
    GLFWwindow* window = GlfwWindowOf(Application::Get().GetWindow());
    if (window && IsCursorCaptured(window)) {
        // -FLT_MAX is ImGui's mark for no pointer, so nothing is hovered. This stands after the
        // GLFW backend's NewFrame and before ImGui::NewFrame, which works out hovering and clicks
        // from these fields.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown)
            down = false;
        io.MouseWheel = 0.0f;
        io.MouseWheelH = 0.0f;
    }
    ReadSettings();
    ImGui::NewFrame();
    // With IniFilename null, ImGui::NewFrame raises this flag instead of writing a file and leaves
    // clearing it to the application; left set, it would call Save in every frame.
    if (io.WantSaveIniSettings) {
        s_Settings.Save();
        io.WantSaveIniSettings = false;
    }
}

void ImGuiAPI::ReadSettings()
{
    if (s_SettingsRead || !ImGui::GetCurrentContext())
        return;
    // io.IniFilename names the file, or none (as tests set it), but ImGui
    // must not open it itself.
    ImGuiIO& io = ImGui::GetIO();
    const std::string path = io.IniFilename ? io.IniFilename : "";
    io.IniFilename = nullptr;
    s_Settings.Load(path);
    s_SettingsRead = true;
}

bool ImGuiAPI::WantsPointer()
{
    if (!s_Initialized || !Application::Exists())
        return false;
    GLFWwindow* window = GlfwWindowOf(Application::Get().GetWindow());
    if (!window || IsCursorCaptured(window))
        return false;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    return WantsPointerAt(static_cast<float>(x), static_cast<float>(y));
}

bool ImGuiAPI::WantsPointerAt(float x, float y)
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context)
        return false;
    // A click outside an open list closes it, and is the interface's.
    if (context->OpenPopupStack.Size > 0)
        return true;
    // The windows drawn in the last frame, with the margin in which ImGui
    // takes the pointer for resizing, as its own hover test does.
    const ImVec2 point(x, y);
    for (const ImGuiWindow* window : context->Windows) {
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs))
            continue;
        // A copy, so widening it leaves the window alone. A resizable window spanning x from 100
        // to 300 with a hover padding of 4 takes points from 96 up to, but not including, 304.
        ImRect area = window->OuterRectClipped;
        const bool resizable = !(window->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoResize |
                                                 ImGuiWindowFlags_AlwaysAutoResize));
        area.Expand(resizable && context->IO.ConfigWindowsResizeFromEdges ? context->WindowsHoverPadding
                                                                        : context->Style.TouchExtraPadding);
        if (area.Contains(point))
            return true;
    }
    return false;
}

bool ImGuiAPI::TakesText()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // InputTextState keeps the ID of the last edited field after that field lets go, so it counts
    // only while it is also the active item. Before any field is used both IDs are 0 and would
    // match, hence the test for 0.
    return context && context->ActiveId != 0 && context->InputTextState.ID == context->ActiveId;
}

void ImGuiAPI::End()
{
    ImGuiIO& io = ImGui::GetIO();
    Window& window = Application::Get().GetWindow();
    io.DisplaySize = ImVec2(static_cast<float>(window.GetWidth()), static_cast<float>(window.GetHeight()));

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiAPI::Shutdown()
{
    if (!s_Initialized)
        return;
    ENGINE_INFO("ImGuiAPI::Shutdown...");
    // Saved while the context still lives, since the text comes from it; the backends go before
    // the context too, as they keep their state in it.
    if (s_SettingsRead)
        s_Settings.Save();
    s_Settings = ImGuiSettingsFile();
    s_SettingsRead = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    s_Initialized = false;
}

ImFont* ImGuiAPI::GetFont(int index)
{
    ImGuiIO& io = ImGui::GetIO();
    if (index < 0 || index >= io.Fonts->Fonts.Size)
        return nullptr;
    return io.Fonts->Fonts[index];
}

void ImGuiAPI::ApplyEditorColors()
{
    auto& colors = ImGui::GetStyle().Colors;
    const ImVec4 frame{0.2f, 0.205f, 0.21f, 1.0f};
    const ImVec4 hovered{0.3f, 0.305f, 0.31f, 1.0f};
    const ImVec4 active{0.15f, 0.1505f, 0.151f, 1.0f};

    colors[ImGuiCol_WindowBg] = ImVec4{0.1f, 0.105f, 0.11f, 1.0f};

    colors[ImGuiCol_Header] = frame;
    colors[ImGuiCol_HeaderHovered] = hovered;
    colors[ImGuiCol_HeaderActive] = active;

    colors[ImGuiCol_Button] = frame;
    colors[ImGuiCol_ButtonHovered] = hovered;
    colors[ImGuiCol_ButtonActive] = active;

    colors[ImGuiCol_FrameBg] = frame;
    colors[ImGuiCol_FrameBgHovered] = hovered;
    colors[ImGuiCol_FrameBgActive] = active;

    colors[ImGuiCol_Tab] = active;
    colors[ImGuiCol_TabHovered] = ImVec4{0.38f, 0.3805f, 0.381f, 1.0f};
    colors[ImGuiCol_TabActive] = ImVec4{0.28f, 0.2805f, 0.281f, 1.0f};
    colors[ImGuiCol_TabUnfocused] = active;
    colors[ImGuiCol_TabUnfocusedActive] = frame;

    // Focused, unfocused and collapsed title bars share one colour, so focus does not show there.
    colors[ImGuiCol_TitleBg] = active;
    colors[ImGuiCol_TitleBgActive] = active;
    colors[ImGuiCol_TitleBgCollapsed] = active;
}

} // namespace Engine
