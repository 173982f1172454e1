#pragma once

#include "Engine/editor/EditorLayout.h"

// Puts the editor's windows where the layout says, frame by frame, for the
// window size of that frame, so that they follow the game's window when it
// is resized or goes full screen, each showing its content from the top
// after such a change as at a start. A window that the user has moved or
// sized with the pointer (nothing else that changes a window counts, such as
// ImGui keeping it no smaller than it can show in a small display) is left
// where the user put it from then on (a press that holds a window while the
// layout moves it drags it from where it then lies); in a window too small
// for it there it is pulled in (and made smaller) just enough to lie wholly
// on the screen, and goes back when the window grows again. Where the user put it is
// kept in ImGui's settings file too, so the next start leaves it there as
// well; every other window starts as on a first run.
namespace EditorLayout {

// For the next ImGui::Begin of the window of that title. `chosen`: the user
// has just chosen what the window shows (an entry of a library editor's list,
// an entity of the tree for the inspector), so it opens now, in front.
void PlaceNextWindow(WindowPlacement placement, const char* title, bool chosen = false);

// The padding inside the window of that placement in the current layout,
// for its ImGui::Begin (see GameWindowPadding).
ImVec2 WindowPadding(WindowPlacement placement);
// The window flags of that placement in the current layout: a list standing
// as its title bar (ListStandsAsTitleBar) can be collapsed, and a click on it
// makes it the list in use, whose flags forbid collapsing again.
ImGuiWindowFlags WindowFlags(WindowPlacement placement, ImGuiWindowFlags flags);
// The spacing between the rows of the window of that placement in the
// current layout (closer in a compact editor, CompactEditor).
ImVec2 ItemSpacing(WindowPlacement placement);

// Adds the editor's section to the current ImGui context's settings file.
// Call it before the context's first frame, which reads the file; calling it
// again in the same context does nothing.
void InstallSettings();

// Whether the user has moved or sized the window of that title.
bool MovedByUser(const char* title);

} // namespace EditorLayout
