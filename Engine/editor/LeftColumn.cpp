#include "Engine/editor/LeftColumn.h"

#include <map>

#include <imgui_internal.h>

namespace EditorLayout::LeftColumn {

namespace {

struct State {
    const ImGuiContext* Context = nullptr;
    int Frame = -1;
    ColumnState Column;
    // What each window was left showing in the last frame it was settled:
    // true when collapsed.
    std::map<WindowPlacement, bool> LeftCollapsed;
    // The column folded the inspector to its title bar for an open editor:
    // it opens again when the editor is collapsed.
    bool InspectorFolded = false;
};

// The column of the current ImGui context: a new context (a frame count that
// goes back) starts with the inspector open.
State& Current()
{
    static State state;
    const ImGuiContext* context = ImGui::GetCurrentContext();
    const int frame = ImGui::GetFrameCount();
    if (state.Context != context || frame < state.Frame) {
        state = State();
        state.Context = context;
    }
    state.Frame = frame;
    return state;
}

bool LeftCollapsed(const State& state, WindowPlacement placement)
{
    const auto left = state.LeftCollapsed.find(placement);
    return left == state.LeftCollapsed.end() || left->second;
}

// The user has chosen the window, or opened it at its title bar: it is the
// open one of the column from now on.
void MakeOpen(ColumnState& column, WindowPlacement placement)
{
    column.Open = placement;
    column.InspectorChosen = placement == WindowPlacement::Entity;
}

void SettleInspector(State& state, ImGuiWindow* window, WindowState settled)
{
    ColumnState& column = state.Column;
    // Until ImGui has made it, the inspector opens as on a first run.
    bool open = settled.Chosen || (window ? settled.WillShowOpen : true);
    const auto left = state.LeftCollapsed.find(WindowPlacement::Entity);
    const bool leftCollapsed = left != state.LeftCollapsed.end() && left->second;
    if (settled.Chosen) {
        MakeOpen(column, WindowPlacement::Entity);
    } else if (open && window && leftCollapsed) {
        // Opened at its title bar, from behind the windows it stood behind.
        MakeOpen(column, WindowPlacement::Entity);
        ImGui::SetNextWindowFocus();
    } else if (!open)
        column.InspectorChosen = false;

    // While an editor of the column is open, the inspector stands as its
    // title bar at the column's foot, behind every window; opened at its
    // arrow it is the open window again (above), and so it is once the
    // editor is collapsed or moved out of the column.
    const bool editorOpen = column.Open != WindowPlacement::Entity && !column.MovedOut(column.Open);
    if (window && editorOpen) {
        if (open)
            ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
        open = false;
        state.InspectorFolded = true;
        ImGui::BringWindowToDisplayBack(window);
    } else if (state.InspectorFolded) {
        state.InspectorFolded = false;
        if (!open) {
            ImGui::SetNextWindowCollapsed(false, ImGuiCond_Always);
            open = true;
        }
    }
    state.LeftCollapsed[WindowPlacement::Entity] = !open;
}

} // namespace

ColumnState LaidOut()
{
    return Current().Column;
}

void UseList(WindowPlacement list)
{
    Current().Column.ListInUse = list;
}

void Settle(WindowPlacement placement, ImGuiWindow* window, WindowState settled)
{
    State& state = Current();
    if (placement == WindowPlacement::Entity) {
        SettleInspector(state, window, settled);
        return;
    }
    ColumnState& column = state.Column;
    column.SetMovedOut(placement, settled.MovedByUser);
    if (settled.Chosen)
        MakeOpen(column, placement);

    bool open = settled.Chosen || settled.WillShowOpen;
    if (!settled.Chosen && open && column.Open != placement) {
        // Opened at its title bar: a click on its arrow is applied in this
        // frame's Begin, a double-click was in the last one.
        const bool openedByUser = window && ((window->Collapsed && window->WantCollapseToggle) ||
                                             (LeftCollapsed(state, placement) && !window->Collapsed));
        if (openedByUser) {
            MakeOpen(column, placement);
        } else {
            ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
            open = false;
        }
    } else if (!open && column.Open == placement) {
        column.Open = WindowPlacement::Entity;
    }
    state.LeftCollapsed[placement] = !open;
}

} // namespace EditorLayout::LeftColumn
