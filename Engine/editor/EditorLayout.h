#pragma once

#include <algorithm>

#include <imgui.h>

// Where the editor's windows first appear, laid out for the default
// 1280 x 750 game window in four columns so that no two windows overlap: the
// scene hierarchy, the entity inspector, the library lists with the renderer
// settings, and the library editors, whose rows need the room. Users may move
// and resize them afterwards; ImGui keeps what they chose in its settings
// file.
namespace EditorLayout {

struct WindowPlacement {
    float X, Y;
    float Width, Height;
    // A library or renderer window: it may start as its title bar alone.
    bool Library = false;
};

// Whether the library and renderer windows start collapsed to their title
// bars on first use, so that the game stays in view beside the scene windows
// until one is opened. The game turns it on; an editor host that shows only
// the editor (the panels' own tests) keeps them open.
inline bool& LibraryWindowsStartCollapsed()
{
    static bool collapsed = false;
    return collapsed;
}

constexpr float HierarchyWidth = 240.0f;
constexpr float EntityColumn = HierarchyWidth;
constexpr float EntityWidth = 430.0f;
constexpr float ListColumn = EntityColumn + EntityWidth;
constexpr float ListWidth = 240.0f;
constexpr float EditorColumn = ListColumn + ListWidth;
constexpr float EditorWidth = 1280.0f - EditorColumn;

constexpr WindowPlacement SceneHierarchy{0.0f, 0.0f, HierarchyWidth, 750.0f};
constexpr WindowPlacement Entity{EntityColumn, 0.0f, EntityWidth, 750.0f};

constexpr WindowPlacement MaterialLibrary{ListColumn, 0.0f, ListWidth, 165.0f, true};
constexpr WindowPlacement ShaderLibrary{ListColumn, 165.0f, ListWidth, 135.0f, true};
constexpr WindowPlacement TextureLibrary{ListColumn, 300.0f, ListWidth, 150.0f, true};
constexpr WindowPlacement MeshLibrary{ListColumn, 450.0f, ListWidth, 120.0f, true};
constexpr WindowPlacement Renderer{ListColumn, 570.0f, ListWidth, 180.0f, true};

constexpr WindowPlacement Material{EditorColumn, 0.0f, EditorWidth, 230.0f, true};
constexpr WindowPlacement Shader{EditorColumn, 230.0f, EditorWidth, 175.0f, true};
constexpr WindowPlacement Texture{EditorColumn, 405.0f, EditorWidth, 130.0f, true};
constexpr WindowPlacement Mesh{EditorColumn, 535.0f, EditorWidth, 215.0f, true};

// For the next ImGui::Begin: the placement on the window's first use only.
// In a window smaller than the layout's the placement is moved and cut so
// that the editor window starts on screen.
inline void PlaceNextWindow(const WindowPlacement& placement)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = display.x > 0.0f ? std::min(placement.Width, display.x) : placement.Width;
    const float height = display.y > 0.0f ? std::min(placement.Height, display.y) : placement.Height;
    const float x = display.x > 0.0f ? std::max(0.0f, std::min(placement.X, display.x - width)) : placement.X;
    const float y = display.y > 0.0f ? std::max(0.0f, std::min(placement.Y, display.y - height)) : placement.Y;
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
    if (placement.Library && LibraryWindowsStartCollapsed())
        ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
}

} // namespace EditorLayout
