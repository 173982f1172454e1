#pragma once

#include <algorithm>

#include <imgui.h>

// Where the editor's windows first appear, laid out for the default
// 1280 x 750 game window in two columns a quarter of the width each, so that
// the middle half of the window shows the game from top to bottom:
//   left:  "Scene Hierarchy", below it the four library editors (each starts
//          as its title bar and opens over what lies below it when an entry is
//          chosen), and the "Entity" inspector;
//   right: the four library lists and "Renderer", kept to the window's right
//          edge whatever its width.
// Users may move and resize them afterwards; ImGui keeps what they chose in
// its settings file.
namespace EditorLayout {

struct Box {
    float X, Y, Width, Height;
};

struct WindowPlacement {
    float X, Y; // X: from the left edge; in the right column ignored
    float Width, Height;
    bool RightColumn = false;
    // A library editor: it may start as its title bar alone, which is what
    // then has to be on screen.
    bool StartsAsTitleBar = false;
    // In a host that shows only the editor (no game to keep in view), every
    // window open side by side in four columns, roomy enough for all rows.
    Box EditorOnly = {};
};

// Whether the editor shares the window with the game: then the library
// editors start collapsed to their title bars on first use, and the windows
// take the game's layout below, so that the game stays in view. The game
// turns it on; an editor host that shows only the editor (the panels' own
// tests) keeps every window open in its roomier layout (EditorOnly).
inline bool& LibraryWindowsStartCollapsed()
{
    static bool collapsed = false;
    return collapsed;
}

// The width for which the layout is made; each column takes a quarter of it.
constexpr float LayoutWidth = 1280.0f;
constexpr float LayoutHeight = 750.0f;
constexpr float ColumnWidth = LayoutWidth / 4.0f;
// The height of a collapsed window in the editor's 18-pixel font: the
// editors' title bars are stacked this far apart.
constexpr float TitleBarHeight = 24.0f;

constexpr float HierarchyHeight = 330.0f;
constexpr float EditorsTop = HierarchyHeight;
constexpr float EntityTop = EditorsTop + 4.0f * TitleBarHeight;

constexpr WindowPlacement SceneHierarchy{0.0f, 0.0f, ColumnWidth, HierarchyHeight, false, false, {0.0f, 0.0f, 240.0f, 750.0f}};
// Each editor opens down to the bottom of the window, over the editors below
// it and the inspector; the material editor's colours and the texture's
// sampling rows need the most room, so they come first.
constexpr WindowPlacement Material{0.0f, EditorsTop, ColumnWidth, LayoutHeight - EditorsTop, false, true,
                                   {910.0f, 0.0f, 370.0f, 230.0f}};
constexpr WindowPlacement Texture{0.0f, EditorsTop + TitleBarHeight, ColumnWidth,
                                  LayoutHeight - EditorsTop - TitleBarHeight, false, true,
                                  {910.0f, 405.0f, 370.0f, 130.0f}};
constexpr WindowPlacement Shader{0.0f, EditorsTop + 2.0f * TitleBarHeight, ColumnWidth,
                                 LayoutHeight - EditorsTop - 2.0f * TitleBarHeight, false, true,
                                 {910.0f, 230.0f, 370.0f, 175.0f}};
constexpr WindowPlacement Mesh{0.0f, EditorsTop + 3.0f * TitleBarHeight, ColumnWidth,
                               LayoutHeight - EditorsTop - 3.0f * TitleBarHeight, false, true,
                               {910.0f, 535.0f, 370.0f, 215.0f}};
constexpr WindowPlacement Entity{0.0f, EntityTop, ColumnWidth, LayoutHeight - EntityTop, false, false,
                                 {240.0f, 0.0f, 430.0f, 750.0f}};

constexpr WindowPlacement MaterialLibrary{0.0f, 0.0f, ColumnWidth, 160.0f, true, false, {670.0f, 0.0f, 240.0f, 165.0f}};
constexpr WindowPlacement ShaderLibrary{0.0f, 160.0f, ColumnWidth, 134.0f, true, false, {670.0f, 165.0f, 240.0f, 135.0f}};
constexpr WindowPlacement TextureLibrary{0.0f, 294.0f, ColumnWidth, 136.0f, true, false,
                                         {670.0f, 300.0f, 240.0f, 150.0f}};
constexpr WindowPlacement MeshLibrary{0.0f, 430.0f, ColumnWidth, 134.0f, true, false, {670.0f, 450.0f, 240.0f, 120.0f}};
constexpr WindowPlacement Renderer{0.0f, 564.0f, ColumnWidth, LayoutHeight - 564.0f, true, false,
                                   {670.0f, 570.0f, 240.0f, 180.0f}};

// The place and size a window gets on first use in a display of that size
// (a size of 0 is taken as the layout's own). In a smaller display it is
// moved and cut so that it starts on screen (for an editor that starts
// collapsed, its title bar).
struct Rect {
    ImVec2 Min;
    ImVec2 Size;
};
inline Rect FirstUse(const WindowPlacement& given, ImVec2 display)
{
    WindowPlacement placement = given;
    if (!LibraryWindowsStartCollapsed()) {
        const Box& box = given.EditorOnly;
        placement = {box.X, box.Y, box.Width, box.Height};
    }
    if (display.x <= 0.0f)
        display.x = LayoutWidth;
    if (display.y <= 0.0f)
        display.y = LayoutHeight;
    const float width = std::min(placement.Width, display.x);
    const float height = std::min(placement.Height, display.y);
    const bool titleBarOnly = placement.StartsAsTitleBar && LibraryWindowsStartCollapsed();
    const float shown = titleBarOnly ? std::min(TitleBarHeight, height) : height;
    const float x = placement.RightColumn ? display.x - width : std::max(0.0f, std::min(placement.X, display.x - width));
    const float y = std::max(0.0f, std::min(placement.Y, display.y - shown));
    return {{x, y}, {width, height}};
}

// For the next ImGui::Begin: the placement on the window's first use only.
inline void PlaceNextWindow(const WindowPlacement& placement)
{
    const Rect rect = FirstUse(placement, ImGui::GetIO().DisplaySize);
    ImGui::SetNextWindowPos(rect.Min, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(rect.Size, ImGuiCond_FirstUseEver);
    if (placement.StartsAsTitleBar && LibraryWindowsStartCollapsed())
        ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
}

} // namespace EditorLayout
