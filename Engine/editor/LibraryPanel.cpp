#include "Engine/editor/LibraryPanel.h"

#include <imgui_internal.h>

#include "Engine/editor/RowProbe.h"

namespace LibraryPanelParts {

bool BeginList(const LibraryWindows& windows, bool* open, bool* saveChosen)
{
    *saveChosen = false;
    EditorLayout::PlaceNextWindow(windows.ListPlacement);
    if (!ImGui::Begin(windows.ListTitle.c_str(), open, ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoCollapse))
        return false;
    if (ImGui::BeginMenuBar()) {
        if (ImGui::BeginMenu("File")) {
            *saveChosen = ImGui::MenuItem("Save");
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }
    return true;
}

void SaveFailedRow(const std::string& path)
{
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.95f, 0.35f, 0.35f, 1.0f));
    EditorUI::TextRow("Save failed", path);
    ImGui::PopStyleColor();
}

bool ListEntry(const void* id, const std::string& name, bool selected)
{
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected)
        flags |= ImGuiTreeNodeFlags_Selected;
    const bool open = ImGui::TreeNodeEx(id, flags, "%s", name.c_str());
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    if (EditorUI::RowProbe* probe = EditorUI::GetRowProbe()) {
        EditorUI::ProbedRow row;
        row.Kind = EditorUI::RowKind::ListEntry;
        row.Window = ImGui::GetCurrentWindowRead()->Name;
        row.Label = name;
        row.Value = selected ? "selected" : "";
        row.Min = ImGui::GetItemRectMin();
        row.Max = ImGui::GetItemRectMax();
        probe->Record(std::move(row));
    }
    if (open)
        ImGui::TreePop();
    return clicked;
}

bool BeginEditor(const LibraryWindows& windows, bool expand)
{
    EditorLayout::PlaceNextWindow(windows.EditorPlacement);
    if (expand)
        ImGui::SetNextWindowCollapsed(false);
    return ImGui::Begin(windows.EditorTitle.c_str());
}

} // namespace LibraryPanelParts
