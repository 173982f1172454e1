#include "Engine/editor/RowProbe.h"

#include <imgui_internal.h>

namespace EditorUI {

namespace {
RowProbe* s_Probe = nullptr;
}

void SetRowProbe(RowProbe* probe)
{
    s_Probe = probe;
}

RowProbe* GetRowProbe()
{
    return s_Probe;
}

void RecordLastItem(RowKind kind, const std::string& label, const std::string& value)
{
    if (!s_Probe)
        return;
    ProbedRow row;
    row.Kind = kind;
    row.Window = ImGui::GetCurrentWindowRead()->Name;
    row.Label = label;
    row.Value = value;
    row.Min = ImGui::GetItemRectMin();
    row.Max = ImGui::GetItemRectMax();
    s_Probe->Record(std::move(row));
}

} // namespace EditorUI
