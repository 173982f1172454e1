#include "Engine/editor/WindowPlacer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <imgui_internal.h>

#include "Engine/editor/LeftColumn.h"

namespace EditorLayout {

namespace {

constexpr const char* SettingsType = "EditorLayout";

// What this side knows of one window: where it last put it, and whether the
// user has moved or sized it since.
struct Placement {
    bool Placed = false;
    ImVec2 Pos;
    ImVec2 Size;
    bool MovedByUser = false;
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

void ReadLine(ImGuiContext*, ImGuiSettingsHandler*, void* entry, const char* line)
{
    int moved = 0;
    if (std::sscanf(line, "MovedByUser=%d", &moved) == 1)
        static_cast<Placement*>(entry)->MovedByUser = moved != 0;
}

void WriteAll(ImGuiContext*, ImGuiSettingsHandler* handler, ImGuiTextBuffer* out)
{
    for (const auto& [title, placement] : Placements()) {
        if (placement.MovedByUser)
            out->appendf("[%s][%s]\nMovedByUser=1\n\n", handler->TypeName, title.c_str());
    }
}

void ClearAll(ImGuiContext*, ImGuiSettingsHandler*)
{
    Placements().clear();
}

bool Same(const ImVec2& a, const ImVec2& b)
{
    return a.x == b.x && a.y == b.y;
}

// What the window shows this frame: collapsed or open. ImGui applies a click
// on the title bar's arrow in the next Begin.
bool WillBeCollapsed(const char* title, const ImGuiWindow* window)
{
    if (window)
        return window->Collapsed != window->WantCollapseToggle;
    const ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(title));
    return settings ? settings->Collapsed : true;
}

// Moves (and if need be shrinks) a window the user placed so that it lies
// wholly on the screen below the game's status strip.
void BringOnScreen(const ImGuiWindow& window, ImVec2 display)
{
    const float top = std::min(HudStripHeight, display.y / 4.0f);
    const ImVec2 size(std::min(window.SizeFull.x, display.x), std::min(window.SizeFull.y, display.y - top));
    const ImVec2 pos(std::clamp(window.Pos.x, 0.0f, display.x - size.x),
                     std::clamp(window.Pos.y, top, display.y - size.y));
    if (Same(pos, window.Pos) && Same(size, window.SizeFull))
        return;
    ImGui::SetNextWindowPos(ImFloor(pos), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImFloor(size), ImGuiCond_Always);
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

void PlaceNextWindow(WindowPlacement placement, const char* title, bool chosen)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const bool titleBarFirst = LibraryWindowsStartCollapsed() && StartsAsTitleBar(placement);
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
    ImGuiWindow* window = ImGui::FindWindowByName(title);
    // Anything but this side moves a window only by the user's hand: a drag
    // of its title bar or of an edge or a corner.
    if (window && known.Placed && !known.MovedByUser && !(Same(window->Pos, known.Pos) && Same(window->SizeFull, known.Size)))
        known.MovedByUser = true;

    // One window of the left column is open, the one chosen last.
    if (titleBarFirst || placement == WindowPlacement::Entity)
        LeftColumn::Settle(placement, window, chosen, !WillBeCollapsed(title, window), known.MovedByUser);

    if (known.MovedByUser) {
        if (chosen && window)
            BringOnScreen(*window, display);
        return;
    }
    const Rect rect = GameRect(placement, display, LeftColumn::LaidOutOpen());
    ImGui::SetNextWindowPos(rect.Min, ImGuiCond_Always);
    ImGui::SetNextWindowSize(rect.Size, ImGuiCond_Always);
    known = {true, rect.Min, rect.Size, false};
}

} // namespace EditorLayout
