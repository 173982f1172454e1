#pragma once

#include "Engine/editor/EditorLayout.h"

struct ImGuiWindow;

// The rule of the game layout's left column: below "Scene Hierarchy" one
// window is open, the one the user chose last, and the library editors that
// are not it stand as their title bars. Choosing an entry of a list opens its
// editor (and so does opening its title bar); choosing an entity in the tree,
// or collapsing the open editor, leaves the "Entity" inspector the open one.
// So what the user chose last is in view and in front, and nothing stays open
// over it that the user did not ask for after it.
namespace EditorLayout::LeftColumn {

// What the layout lays the column out from (see GameRect).
ColumnState LaidOut();

// What the column is told of a window of it before the window's Begin.
struct WindowState {
    // The user has just chosen what it shows.
    bool Chosen = false;
    // ImGui would show it open this frame.
    bool WillShowOpen = false;
    // It lies where the user put it.
    bool MovedByUser = false;
};

// The user works in that list of the right column now (it has the focus).
void UseList(WindowPlacement list);

// Called before the Begin of a window of the column (a library editor or the
// inspector). A library editor that would show open but is not the open one
// of the column is collapsed to its title bar here; while an editor is the
// open one, the inspector stands as its title bar behind every window, and
// opens again once the editor is collapsed.
void Settle(WindowPlacement placement, ImGuiWindow* window, WindowState state);

} // namespace EditorLayout::LeftColumn
