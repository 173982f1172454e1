#include "Engine/editor/WindowPlacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <imgui_internal.h>

#include "Engine/core/Log.h"
#include "Engine/editor/LeftColumn.h"

namespace EditorLayout {

namespace {

constexpr const char* SettingsType = "EditorLayout";

// What this side knows of one window: where the layout last put it, for a
// display of which size, and whether the user has moved or sized it since,
// and if so where the user put it (a smaller window shows it pulled in from
// there, a larger one there again).
struct Placement {
    bool Placed = false;
    ImVec2 Pos;
    ImVec2 Size;
    ImVec2 Display;
    bool MovedByUser = false;
    bool KnowsUserRect = false;
    ImVec2 UserPos;
    ImVec2 UserSize;
    // Which half of the user's rectangle the settings file gave: it is known
    // only with both.
    bool ReadUserPos = false;
    bool ReadUserSize = false;
};

// The windows of the current ImGui context, by title. Map nodes stay where
// they are, so the settings reader may hold a pointer to one.
std::map<std::string, Placement>& Placements()
{
    static std::map<std::string, Placement> placements;
    return placements;
}

void* OpenEntry(ImGuiContext*, ImGuiSettingsHandler*, const char* name)
{
    return &Placements()[name];
}

// Farther than any screen reaches: a place or size beyond it is no layout a
// user made, and would not even fit the whole numbers the file is written in.
constexpr float FarthestPlace = 1.0e6f;

bool ReadPair(const char* line, const char* format, ImVec2* value)
{
    float x = 0.0f, y = 0.0f;
    if (std::sscanf(line, format, &x, &y) != 2 || !(std::fabs(x) <= FarthestPlace) || !(std::fabs(y) <= FarthestPlace))
        return false;
    *value = ImVec2(x, y);
    return true;
}

void ReadLine(ImGuiContext*, ImGuiSettingsHandler*, void* entry, const char* line)
{
    Placement& placement = *static_cast<Placement*>(entry);
    int moved = 0;
    ImVec2 pair;
    if (std::sscanf(line, "MovedByUser=%d", &moved) == 1) {
        placement.MovedByUser = moved != 0;
    } else if (ReadPair(line, "Pos=%f,%f", &pair)) {
        placement.UserPos = pair;
        placement.ReadUserPos = true;
    } else if (ReadPair(line, "Size=%f,%f", &pair) && pair.x > 0.0f && pair.y > 0.0f) {
        placement.UserSize = pair;
        placement.ReadUserSize = true;
    } else if (line[0] != '\0') {
        ENGINE_WARN("imgui.ini: the editor's layout line \"{0}\" is not understood and is left out", line);
    }
    placement.KnowsUserRect = placement.ReadUserPos && placement.ReadUserSize;
}

void WriteAll(ImGuiContext*, ImGuiSettingsHandler* handler, ImGuiTextBuffer* out)
{
    for (const auto& [title, placement] : Placements()) {
        if (!placement.MovedByUser)
            continue;
        out->appendf("[%s][%s]\nMovedByUser=1\n", handler->TypeName, title.c_str());
        if (placement.KnowsUserRect)
            out->appendf("Pos=%d,%d\nSize=%d,%d\n", static_cast<int>(placement.UserPos.x),
                         static_cast<int>(placement.UserPos.y), static_cast<int>(placement.UserSize.x),
                         static_cast<int>(placement.UserSize.y));
        out->append("\n");
    }
}

void ClearAll(ImGuiContext*, ImGuiSettingsHandler*)
{
    Placements().clear();
}

bool IsList(WindowPlacement placement)
{
    return placement == WindowPlacement::MaterialLibrary || placement == WindowPlacement::ShaderLibrary ||
           placement == WindowPlacement::TextureLibrary || placement == WindowPlacement::MeshLibrary;
}

bool Same(const ImVec2& a, const ImVec2& b)
{
    return a.x == b.x && a.y == b.y;
}

// What the window shows this frame: collapsed or open. ImGui applies a click
// on the title bar's arrow in the next Begin; a window not made yet in this
// context shows what the settings file kept.
bool WillBeCollapsed(const char* title, const ImGuiWindow* window)
{
    if (window)
        return window->Collapsed != window->WantCollapseToggle;
    const ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(title));
    return settings && settings->Collapsed;
}

// Whether the user's hand is on the window now: dragging it by its title bar
// or by an edge or a corner, or working one of its widgets. The window is
// left to the hand meanwhile.
bool HeldByUser(const ImGuiWindow& window)
{
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    if (context.MovingWindow && context.MovingWindow->RootWindow == &window)
        return true;
    return context.ActiveId != 0 && context.ActiveIdWindow == &window;
}

// Whether the user's pointer moves or sizes the window now: it holds the
// window by its title bar or an empty part of it, or by a corner's grip or an
// edge, and has moved since it was pressed. Nothing else that changes a
// window is the user's placing: ImGui's own corrections (its least window
// size in a small display, sizing an empty side to its contents) and a click
// that holds a window the layout has just moved, which ImGui keeps where the
// click found it while the button is down.
bool MovedOrSizedByPointer(ImGuiWindow& window)
{
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    if (context.ActiveId == 0 || !(context.IO.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] > 0.0f))
        return false;
    if (context.MovingWindow && context.MovingWindow->RootWindow == &window &&
        context.ActiveId == context.MovingWindow->MoveId)
        return true;
    for (int corner = 0; corner < 4; ++corner)
        if (context.ActiveId == ImGui::GetWindowResizeCornerID(&window, corner))
            return true;
    for (const ImGuiDir edge : {ImGuiDir_Left, ImGuiDir_Right, ImGuiDir_Up, ImGuiDir_Down})
        if (context.ActiveId == ImGui::GetWindowResizeBorderID(&window, edge))
            return true;
    return false;
}

// Scrolls the window and the regions that scroll inside it (a list's
// entries, the hierarchy's tree) back to their tops from this frame on.
void ShowFromTop(ImGuiWindow& window)
{
    ImGui::SetScrollY(&window, 0.0f);
    for (ImGuiWindow* region : window.DC.ChildWindows)
        ShowFromTop(*region);
}

// Where a window the user placed shows in a display of that size: where the
// user put it, pulled in (and if need be made smaller) just enough to lie
// wholly on the screen below the game's status strip, its title bar whole.
// Never smaller than ImGui lets a window be, which it would not show.
Rect OnScreen(ImVec2 pos, ImVec2 size, bool collapsed, ImVec2 display)
{
    const ImVec2 least = ImGui::GetStyle().WindowMinSize;
    const float top = StripTop(display.y);
    const ImVec2 shrunk(std::max(least.x, std::min(size.x, display.x)),
                        std::max(least.y, std::min(size.y, display.y - top)));
    const float shownHeight = collapsed ? std::min(TitleBarHeight, shrunk.y) : shrunk.y;
    const ImVec2 pulled(std::clamp(pos.x, 0.0f, std::max(0.0f, display.x - shrunk.x)),
                        std::clamp(pos.y, top, std::max(top, display.y - shownHeight)));
    return {ImFloor(pulled), ImFloor(shrunk)};
}

// Where the user put a window that the settings file marks as placed by the
// user: the file's rectangle of this side; for a file that kept none (written
// before this side kept its own) the one in ImGui's settings. What neither
// gives (a line left out, or edited away) is taken from where a fresh start
// puts the window, `fresh`, so the window stays on the screen and stays the
// user's.
void FindUserRect(Placement& known, const char* title, const Rect& fresh)
{
    known.KnowsUserRect = true;
    const ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(title));
    if (settings && settings->Size.x > 0 && settings->Size.y > 0) {
        known.UserPos = ImVec2(settings->Pos.x, settings->Pos.y);
        known.UserSize = ImVec2(settings->Size.x, settings->Size.y);
        return;
    }
    ENGINE_WARN("imgui.ini: the editor's window \"{0}\" is marked as placed by the user, but its {1} not given; "
                "it is taken from the fresh layout",
                title, known.ReadUserPos ? "size is" : known.ReadUserSize ? "place is" : "place and size are");
    if (!known.ReadUserPos)
        known.UserPos = fresh.Min;
    if (!known.ReadUserSize)
        known.UserSize = fresh.Size;
}

// Shows a window the user has placed where OnScreen says.
void KeepUserPlacement(const Placement& known, const char* title, ImGuiWindow* window, ImVec2 display, bool chosen)
{
    // Left to the user's hand while it holds the window; and a minimised
    // window has no room to lay anything out in.
    if ((window && HeldByUser(*window)) || display.x <= 0.0f || display.y <= 0.0f)
        return;
    const bool collapsed = !chosen && WillBeCollapsed(title, window);
    const Rect shown = OnScreen(known.UserPos, known.UserSize, collapsed, display);
    // Set in every frame, also when the window lies there already: ImGui
    // would otherwise pull a window it was not told where to put up from the
    // foot of a display too low for it, and the two would take turns.
    ImGui::SetNextWindowPos(shown.Min, ImGuiCond_Always);
    ImGui::SetNextWindowSize(shown.Size, ImGuiCond_Always);
}

} // namespace

void InstallSettings()
{
    if (!ImGui::GetCurrentContext() || ImGui::FindSettingsHandler(SettingsType))
        return;
    // A context without the handler is a new one: what was known of the
    // windows of an earlier one does not hold for it.
    Placements().clear();
    ImGuiSettingsHandler handler;
    handler.TypeName = SettingsType;
    handler.TypeHash = ImHashStr(SettingsType);
    handler.ClearAllFn = ClearAll;
    handler.ReadOpenFn = OpenEntry;
    handler.ReadLineFn = ReadLine;
    handler.WriteAllFn = WriteAll;
    ImGui::GetCurrentContext()->SettingsHandlers.push_back(handler);
}

bool MovedByUser(const char* title)
{
    const auto found = Placements().find(title);
    return found != Placements().end() && found->second.MovedByUser;
}

ImVec2 WindowPadding(WindowPlacement placement)
{
    if (!LibraryWindowsStartCollapsed())
        return ImGui::GetStyle().WindowPadding;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (CompactEditor(placement, display, LeftColumn::LaidOut()))
        return {StandardWindowPadding.x, CompactEditorPadding};
    return GameWindowPadding(placement, display);
}

ImGuiWindowFlags WindowFlags(WindowPlacement placement, ImGuiWindowFlags flags)
{
    if (LibraryWindowsStartCollapsed() && ListStandsAsTitleBar(placement, ImGui::GetIO().DisplaySize, LeftColumn::LaidOut()))
        return flags & ~ImGuiWindowFlags_NoCollapse;
    return flags;
}

ImVec2 ItemSpacing(WindowPlacement placement)
{
    const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
    if (!LibraryWindowsStartCollapsed() || !(StartsAsTitleBar(placement) || placement == WindowPlacement::Renderer) ||
        !CompactEditor(placement, ImGui::GetIO().DisplaySize, LeftColumn::LaidOut()))
        return spacing;
    return {spacing.x, CompactItemSpacing};
}

void PlaceNextWindow(WindowPlacement placement, const char* title, bool chosen)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const bool titleBarFirst = LibraryWindowsStartCollapsed() && StartsAsTitleBar(placement);
    ImGuiWindow* window = ImGui::FindWindowByName(title);
    if (titleBarFirst)
        ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    // A chosen entry's editor comes to the front, open, whatever lay over it.
    if (chosen) {
        ImGui::SetNextWindowCollapsed(false, ImGuiCond_Always);
        ImGui::SetNextWindowFocus();
    }
    if (!LibraryWindowsStartCollapsed()) {
        const Rect rect = EditorOnlyRect(placement, display);
        ImGui::SetNextWindowPos(rect.Min, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(rect.Size, ImGuiCond_FirstUseEver);
        return;
    }

    InstallSettings();
    Placement& known = Placements()[title];
    // Only the user's pointer places a window: a drag of its title bar or of
    // an edge or a corner that changed it. Where it puts the window is where
    // the window goes from then on.
    if (window && MovedOrSizedByPointer(*window) &&
        (known.MovedByUser || !(known.Placed && Same(window->Pos, known.Pos) && Same(window->SizeFull, known.Size)))) {
        known.MovedByUser = true;
        known.UserPos = window->Pos;
        known.UserSize = window->SizeFull;
        known.KnowsUserRect = true;
    }
    if (known.MovedByUser && !known.KnowsUserRect)
        FindUserRect(known, title, GameRect(placement, display, LeftColumn::LaidOut()));

    // The list the user works in: the one focused last.
    const ImGuiWindow* focused = ImGui::GetCurrentContext()->NavWindow;
    if (IsList(placement) && window && focused && focused->RootWindow == window)
        LeftColumn::UseList(placement);

    // One window of the left column is open, the one chosen last.
    if (titleBarFirst || placement == WindowPlacement::Entity)
        LeftColumn::Settle(placement, window,
                           {.Chosen = chosen,
                            .WillShowOpen = !WillBeCollapsed(title, window),
                            .MovedByUser = known.MovedByUser});

    if (known.MovedByUser) {
        KeepUserPlacement(known, title, window, display, chosen);
        return;
    }
    // A window the user has not placed starts as on a first run, whether
    // the settings file kept it open or collapsed.
    if (!window && !chosen)
        ImGui::SetNextWindowCollapsed(titleBarFirst, ImGuiCond_Always);
    // In a low window only the list in use shows its entries; the others
    // stand as their title bars (see WindowFlags), from the first frame on:
    // this comes last, as the last call of ImGui's for the window is the one
    // its Begin applies.
    if (IsList(placement) && ListStandsAsTitleBar(placement, display, LeftColumn::LaidOut()))
        ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
    const Rect rect = GameRect(placement, display, LeftColumn::LaidOut());
    ImGui::SetNextWindowPos(rect.Min, ImGuiCond_Always);
    ImGui::SetNextWindowSize(rect.Size, ImGuiCond_Always);
    // A press that holds the window while the layout moves it (the press
    // opened an editor with a double-click on its title bar) drags it from
    // where it now lies: ImGui would put it back under the point the press
    // found, a jump the user never made.
    ImGuiContext& context = *ImGui::GetCurrentContext();
    if (window && context.MovingWindow && context.MovingWindow->RootWindow == window &&
        context.ActiveId == context.MovingWindow->MoveId) {
        const ImVec2 pressed = context.IO.MouseClickedPos[ImGuiMouseButton_Left];
        context.ActiveIdClickOffset = ImVec2(pressed.x - rect.Min.x, pressed.y - rect.Min.y);
    }
    // Laid out afresh for a display of another size, the window shows what
    // a start at that size shows: its content from the top. A scroll made to
    // reach a row in a small window would otherwise hide the heading and cut
    // the rows of the larger one. A minimised window changes nothing.
    if (display.x > 0.0f && display.y > 0.0f) {
        if (window && known.Placed && !Same(display, known.Display))
            ShowFromTop(*window);
        known.Display = display;
    }
    known.Placed = true;
    known.Pos = rect.Min;
    known.Size = rect.Size;
}

} // namespace EditorLayout
