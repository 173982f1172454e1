/*
 * Draws a one-command File menu and clickable list rows, reporting clicks as bools and leaving
 * saving and selection to the caller.
 */
#include "Engine/editor/LibraryPanel.h"

#include "Engine/editor/RowProbe.h"

namespace LibraryPanelParts {

bool FileMenu()
{
    return EditorUI::MenuBarMenu("File", {"Save"}) == 0;
}

bool ListEntry(const void* id, const std::string& name, bool selected)
{
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected)
        flags |= ImGuiTreeNodeFlags_Selected;
    // Through "%s", a percent sign in a name is drawn literally.
    const bool open = ImGui::TreeNodeEx(id, flags, "%s", name.c_str());
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    EditorUI::RecordLastItem(EditorUI::RowKind::ListEntry, name, selected ? "selected" : "");
    // An open node has pushed onto ImGui's stacks, so it owes a pop even without children.
    if (open)
        ImGui::TreePop();
    return clicked;
}

} // namespace LibraryPanelParts
