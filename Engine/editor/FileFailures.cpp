#include "Engine/editor/FileFailures.h"

#include <algorithm>

#include <imgui.h>

#include "Engine/editor/EditorUI.h"

namespace {

// More would take the room of the list the rows stand above (at 1280 x 750
// the tree's first entity would leave the hierarchy window): two rows of a
// line each, or one of two lines. The log keeps every failure whole.
constexpr size_t RowsShown = 2;
constexpr size_t LinesShown = 2;

const char* LabelOf(FileFailures::Action action)
{
    return action == FileFailures::Action::Open ? "Open failed" : "Save failed";
}

} // namespace

void FileFailures::Report(Action action, const std::string& path, bool succeeded, const std::string& reason)
{
    if (succeeded) {
        m_Failures.clear();
        return;
    }
    // The same failure again is shown once, as the latest.
    std::erase_if(m_Failures, [&](const Failure& failure) { return failure.What == action && failure.Path == path; });
    m_Failures.push_back({action, path, reason});
    if (m_Failures.size() > RowsShown)
        m_Failures.erase(m_Failures.begin(), m_Failures.end() - RowsShown);
}

std::vector<std::string> FileFailures::Rows() const
{
    std::vector<std::string> rows;
    for (const Failure& failure : m_Failures)
        rows.push_back(std::string(LabelOf(failure.What)) + ": " + failure.Path + ": " + failure.Reason);
    return rows;
}

bool FileFailures::Has(Action action, const std::string& path) const
{
    return std::any_of(m_Failures.begin(), m_Failures.end(),
                       [&](const Failure& failure) { return failure.What == action && failure.Path == path; });
}

void FileFailures::DrawRows() const
{
    if (m_Failures.empty())
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.95f, 0.35f, 0.35f, 1.0f));
    const size_t lines = LinesShown / m_Failures.size();
    for (const Failure& failure : m_Failures)
        EditorUI::FailedFileRow(LabelOf(failure.What), failure.Path, failure.Reason, lines);
    ImGui::PopStyleColor();
}
