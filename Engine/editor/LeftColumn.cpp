#include "Engine/editor/LeftColumn.h"

#include <map>

#include <imgui_internal.h>

namespace EditorLayout::LeftColumn {

namespace {

struct State {
    const ImGuiContext* Context = nullptr;
    int Frame = -1;
    WindowPlacement Open = WindowPlacement::Entity;
    bool OpenMovedByUser = false;
    // What each library editor was left showing in the last frame it was
    // settled: true when collapsed.
    std::map<WindowPlacement, bool> LeftCollapsed;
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

} // namespace

WindowPlacement LaidOutOpen()
{
    const State& state = Current();
    return state.OpenMovedByUser ? WindowPlacement::Entity : state.Open;
}

void Settle(WindowPlacement placement, ImGuiWindow* window, bool chosen, bool willShowOpen, bool movedByUser)
{
    State& state = Current();
    if (chosen) {
        state.Open = placement;
        state.OpenMovedByUser = movedByUser;
    }
    if (placement == WindowPlacement::Entity) {
        if (window && state.Open != WindowPlacement::Entity)
            ImGui::BringWindowToDisplayBack(window);
        return;
    }

    bool open = chosen || willShowOpen;
    if (!chosen && open && state.Open != placement) {
        // Opened at its title bar: a click on its arrow is applied in this
        // frame's Begin, a double-click was in the last one.
        const auto left = state.LeftCollapsed.find(placement);
        const bool leftCollapsed = left == state.LeftCollapsed.end() || left->second;
        const bool openedByUser = window && ((window->Collapsed && window->WantCollapseToggle) ||
                                             (leftCollapsed && !window->Collapsed));
        if (openedByUser) {
            state.Open = placement;
        } else {
            ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
            open = false;
        }
    } else if (!open && state.Open == placement) {
        state.Open = WindowPlacement::Entity;
    }
    if (state.Open == placement)
        state.OpenMovedByUser = movedByUser;
    state.LeftCollapsed[placement] = !open;
}

} // namespace EditorLayout::LeftColumn
