#include "support/RowsOnScreen.h"

#include <algorithm>
#include <vector>

namespace TestSupport {

namespace {

// The label column of every row.
constexpr float LabelColumn = 150.0f;
// Sub-pixel rounding of ImGui's layout.
constexpr float Slack = 0.5f;

float TextWidth(const std::string& text)
{
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// A framed field shows its text between the frame's paddings.
bool FitsField(const std::string& text, float left, float right, float besides = 0.0f)
{
    return TextWidth(text) + 2.0f * ImGui::GetStyle().FramePadding.x + besides <= right - left + Slack;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

ImRect ShownRect(const ImGuiWindow& window)
{
    return window.Collapsed ? window.TitleBarRect() : window.Rect();
}

std::string WindowsInFrontOf(const ImGuiWindow& window, const ImRect& area)
{
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    std::string covering;
    bool behind = true;
    // Back to front, as ImGui draws them.
    for (const ImGuiWindow* other : context.Windows) {
        if (other == &window) {
            behind = false;
            continue;
        }
        if (behind || !other->Active || other->Hidden || (other->Flags & ImGuiWindowFlags_ChildWindow))
            continue;
        if (ShownRect(*other).Overlaps(area))
            covering += (covering.empty() ? "" : ", ") + std::string(other->Name);
    }
    return covering;
}

std::string CutLabel(const EditorUI::ProbedRow& row)
{
    using EditorUI::RowKind;
    switch (row.Kind) {
    case RowKind::StyledButton:
    case RowKind::Heading:
    case RowKind::ListEntry:
    case RowKind::TreeNode:
    case RowKind::Section:
    case RowKind::Menu:
    case RowKind::MenuItem:
        return ""; // no label column
    default:
        break;
    }
    const ImGuiWindow* window = ImGui::FindWindowByName(row.Window.c_str());
    if (!window)
        return "no window " + row.Window;
    // The label starts after the window's padding; the value column after
    // the label column.
    const ImGuiStyle& style = ImGui::GetStyle();
    if (TextWidth(row.Label) > LabelColumn - style.WindowPadding.x - style.ItemSpacing.x + Slack)
        return "label wider than its column";
    if (row.Min.x < window->Pos.x + LabelColumn - Slack)
        return "value starts inside the label column";
    return "";
}

std::string CutValue(const EditorUI::ProbedRow& row)
{
    using EditorUI::RowKind;
    const ImGuiWindow* window = ImGui::FindWindowByName(row.Window.c_str());
    if (!window)
        return "no window " + row.Window;
    const float edge = window->InnerClipRect.Max.x + Slack;
    if (row.Max.x > edge)
        return "reaches past its window";
    for (const EditorUI::ProbedPart& part : row.Parts)
        if (part.Max.x > edge && row.Kind != RowKind::ComboValue && row.Kind != RowKind::ComboIndex)
            return part.Text + " reaches past its window";
    switch (row.Kind) {
    case RowKind::ComboValue:
    case RowKind::ComboIndex:
        return FitsField(row.Value, row.Min.x, row.Max.x, ImGui::GetFrameHeight()) ? "" : "preview cut";
    case RowKind::DragFloat:
    case RowKind::DragFloatPrecise:
    case RowKind::InputText:
        return FitsField(row.Value, row.Min.x, row.Max.x) ? "" : "text cut";
    case RowKind::DragFloat3: {
        const std::vector<std::string> numbers = Split(row.Value, ", ");
        for (size_t i = 0; i < numbers.size() && i < row.Parts.size(); ++i)
            if (!FitsField(numbers[i], row.Parts[i].Min.x, row.Parts[i].Max.x))
                return row.Parts[i].Text + " cut";
        return "";
    }
    case RowKind::PathInput: {
        const EditorUI::ProbedPart* field = row.Part("field");
        return field && FitsField(row.Value, field->Min.x, field->Max.x) ? "" : "path cut";
    }
    case RowKind::Text: {
        // Whole words on each line, the lines together the value.
        std::string joined;
        for (const EditorUI::ProbedPart& line : row.Parts)
            joined += (joined.empty() ? "" : " ") + line.Text;
        std::string value = row.Value;
        std::replace(value.begin(), value.end(), '\n', ' ');
        return joined == value ? "" : "broken inside a word";
    }
    default:
        return "";
    }
}

} // namespace TestSupport
