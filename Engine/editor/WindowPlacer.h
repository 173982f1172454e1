#pragma once

#include "Engine/editor/EditorLayout.h"

// Puts the editor's windows where the layout says, frame by frame, for the
// window size of that frame, so that they follow the game's window when it
// is resized or goes full screen. A window that the user has moved or sized
// is left where the user put it from then on, as ImGui keeps it; that it was
// moved is kept in ImGui's settings file too, so the next start leaves it
// there as well.
namespace EditorLayout {

// For the next ImGui::Begin of the window of that title. `chosen`: an entry
// of its list has just been chosen, so the window opens now (a library
// editor), and one the user has placed is brought back wholly on screen.
void PlaceNextWindow(WindowPlacement placement, const char* title, bool chosen = false);

// Adds the editor's section to the current ImGui context's settings file.
// Call it before the context's first frame, which reads the file; calling it
// again in the same context does nothing.
void InstallSettings();

// Whether the user has moved or sized the window of that title.
bool MovedByUser(const char* title);

} // namespace EditorLayout
