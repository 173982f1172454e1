#pragma once

#include <imgui.h>

// Where the editor's windows go, worked out for the size of the window they
// share with the game, in two columns at the window's sides, so that the
// middle shows the game:
//   left:  "Scene Hierarchy", below it the title bars of the four library
//          editors, and below them the "Entity" inspector; one window of the
//          column is open under the hierarchy, the one chosen last (an entry
//          of a list opens its editor, an entity of the tree the inspector;
//          LeftColumn.h): the title bars stand above and below it, and where
//          the column is too low for that it covers the whole column, in
//          front of them;
//   right: the four library lists and "Renderer"; in a low window the lists
//          but the one in use stand as their title bars.
// A strip at the top is kept free for the game's status bars (health and mana
// at the left, the monsters still to beat at the right). Each column is a
// quarter of the width, but never narrower than its rows need, up to two
// fifths of a small window. The windows follow a change of the window's size
// until the user moves or sizes them (WindowPlacer.h).
namespace EditorLayout {

enum class WindowPlacement {
    SceneHierarchy,
    Material,
    Texture,
    Shader,
    Mesh,
    Entity,
    MaterialLibrary,
    ShaderLibrary,
    TextureLibrary,
    MeshLibrary,
    Renderer,
};
inline constexpr WindowPlacement SceneHierarchy = WindowPlacement::SceneHierarchy;
inline constexpr WindowPlacement Material = WindowPlacement::Material;
inline constexpr WindowPlacement Texture = WindowPlacement::Texture;
inline constexpr WindowPlacement Shader = WindowPlacement::Shader;
inline constexpr WindowPlacement Mesh = WindowPlacement::Mesh;
inline constexpr WindowPlacement Entity = WindowPlacement::Entity;
inline constexpr WindowPlacement MaterialLibrary = WindowPlacement::MaterialLibrary;
inline constexpr WindowPlacement ShaderLibrary = WindowPlacement::ShaderLibrary;
inline constexpr WindowPlacement TextureLibrary = WindowPlacement::TextureLibrary;
inline constexpr WindowPlacement MeshLibrary = WindowPlacement::MeshLibrary;
inline constexpr WindowPlacement Renderer = WindowPlacement::Renderer;

// Whether the editor shares the window with the game: then the library
// editors start collapsed to their title bars on first use, and the windows
// take the game's layout, so that the game stays in view. The game turns it
// on; an editor host that shows only the editor (the panels' own tests) keeps
// every window open in its roomier layout (EditorOnlyRect).
inline bool& LibraryWindowsStartCollapsed()
{
    static bool collapsed = false;
    return collapsed;
}

// The window size the game opens with unless configured otherwise; a display
// size of 0 is taken as this one.
constexpr float DefaultWidth = 1280.0f;
constexpr float DefaultHeight = 750.0f;
// The game's status bars and icons lie within this strip at the top.
constexpr float HudStripHeight = 40.0f;

// Where the windows start in a window of that height: below the HUD's strip,
// but never lower than a quarter of a low window.
float StripTop(float height);
// The height of a collapsed window in the editor's 18-pixel font: the
// editors' title bars are stacked this far apart.
constexpr float TitleBarHeight = 24.0f;

// ImGui's padding inside a window, which the editor keeps.
inline const ImVec2 StandardWindowPadding{8.0f, 8.0f};

struct Rect {
    ImVec2 Min;
    ImVec2 Size;
};

// Whether the window starts as its title bar (a library editor, in the game).
bool StartsAsTitleBar(WindowPlacement placement);

// The library editors of the left column: Material, Texture, Shader, Mesh.
constexpr int LibraryEditorCount = 4;

// What the layout of the left column follows (LeftColumn.h keeps it).
class ColumnState {
public:
    // The one window open below the hierarchy: a library editor, or Entity
    // (the inspector, and every editor a title bar).
    WindowPlacement Open = WindowPlacement::Entity;
    // The user chose the inspector last: an entity of the tree, or the arrow
    // of its title bar.
    bool InspectorChosen = false;
    // The list of the right column the user worked in last: in a low window
    // it alone shows its entries.
    WindowPlacement ListInUse = WindowPlacement::MaterialLibrary;

    // A library editor the user has moved out of the column, or put back.
    void SetMovedOut(WindowPlacement editor, bool moved);
    bool MovedOut(WindowPlacement editor) const;

private:
    bool m_MovedOut[LibraryEditorCount] = {};
};

// The window's place and size in the game's layout for a display of that
// size, in whole pixels, with the left column in that state.
//
// The column: the hierarchy, the title bars of the library editors below it,
// then the inspector. The hierarchy takes its share of the column, and in a
// low window more, so as to show three entries of its tree, leaving the
// inspector as little as its title bar; an inspector chosen there covers the
// whole column until it is collapsed or an editor is chosen.
//
// An open editor stands in its title bar's place, as tall as the rows of the
// shipped libraries need, the title bars after it and the inspector's at the
// foot of the column (the inspector's title bar is the way back to it); the
// hierarchy gives up the height the editor needs, but never more than leaves
// it its scene rows, the heading of its tree and two entries of it. Where even
// the editor's rows alone do not fit that way, the other title bars stand side
// by side at the foot, the editor's rows closer together if need be
// (CompactEditor), and where they do not fit even so, the editor covers the
// whole column down to that line of title bars. An open editor is as wide as its rows need but never reaches
// the right column, where the list it was chosen from lies.
//
// An editor the user has moved out of the column leaves no gap: the column
// closes up, and while it is the open one the inspector is.
Rect GameRect(WindowPlacement placement, ImVec2 display, const ColumnState& column = {});

// Whether the list of that placement stands as its title bar: in a window too
// low for every list to show an entry beside the rows of "Renderer", all but
// the one in use (ColumnState::ListInUse) do; a click on a title bar makes its
// list the one in use.
bool ListStandsAsTitleBar(WindowPlacement placement, ImVec2 display, const ColumnState& column);

// Whether the open library editor of that placement shows its rows closer
// together, with little padding, and its buttons at the foot scrolled into
// view: in a window too low for its rows otherwise. The hierarchy above it
// then keeps little padding too (true for SceneHierarchy).
bool CompactEditor(WindowPlacement placement, ImVec2 display, const ColumnState& column);
// The padding above and below a compact editor's rows, and the spacing
// between them.
constexpr float CompactEditorPadding = 2.0f;
constexpr float CompactItemSpacing = 2.0f;

// The padding inside the window in the game's layout for a display of that
// size: ImGui's, but for the lists in a window too low for each to show its
// heading and an entry, which keep little above and below their entries, and
// for the hierarchy in a window too low for three entries of its tree beside
// the inspector's title bar, which keeps little above and below its rows.
ImVec2 GameWindowPadding(WindowPlacement placement, ImVec2 display);

// Every window open side by side in four columns, roomy enough for all rows,
// for a host that shows only the editor; cut to the display.
Rect EditorOnlyRect(WindowPlacement placement, ImVec2 display);

} // namespace EditorLayout
