/*
 * Keeps the paths whose latest reported save failed, each once and in order of failure, and draws
 * them as red rows.
 */
#include "Engine/editor/SaveFailures.h"

#include <algorithm>

#include <imgui.h>

#include "Engine/editor/EditorUI.h"

void SaveFailures::Report(const std::string& path, bool saved)
{
    const auto known = std::find(m_Paths.begin(), m_Paths.end(), path);
    // A repeated failure keeps its place: A, B, then A failing again leaves A, B; saving A then
    // leaves B.
    if (saved && known != m_Paths.end())
        m_Paths.erase(known);
    else if (!saved && known == m_Paths.end())
        m_Paths.push_back(path);
}

bool SaveFailures::Has(const std::string& path) const
{
    return std::find(m_Paths.begin(), m_Paths.end(), path) != m_Paths.end();
}

void SaveFailures::DrawRows() const
{
    if (m_Paths.empty())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.95f, 0.35f, 0.35f, 1.0f));
    for (const std::string& path : m_Paths)
        EditorUI::TextRow("Save failed", path);
    ImGui::PopStyleColor();
}
