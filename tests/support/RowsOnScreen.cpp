#include "support/RowsOnScreen.h"

#include <algorithm>
#include <vector>

namespace TestSupport {

namespace {

// The label column of every row.
constexpr float LabelColumn = 150.0f;
// Sub-pixel rounding of ImGui's layout.
constexpr float Slack = 0.5f;
// A pixel between a drag's number and each side of its frame.
constexpr float DragMargin = 2.0f;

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

// A text row's lines (its parts) hold the value's words in order, each
// whole, but for a word wider than the whole column, which may go on over
// the next lines.
bool BrokenOnlyBetweenWords(const EditorUI::ProbedRow& row, float width)
{
    const std::vector<std::string> words = Words(row.Value);
    size_t next = 0;
    std::string rest; // what is left of a word that did not fit one line
    for (const EditorUI::ProbedPart& line : row.Parts) {
        for (const std::string& shown : Words(line.Text)) {
            const std::string expected = rest.empty() ? (next < words.size() ? words[next] : "") : rest;
            if (shown == expected) {
                if (rest.empty())
                    ++next;
                rest.clear();
            } else if (expected.compare(0, shown.size(), shown) == 0 && TextWidth(expected) > width) {
                if (rest.empty())
                    ++next;
                rest = expected.substr(shown.size());
            } else {
                return false;
            }
        }
    }
    return next == words.size() && rest.empty();
}

} // namespace

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (c != ' ' && c != '\n') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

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
    case RowKind::InputText:
        return FitsField(row.Value, row.Min.x, row.Max.x) ? "" : "text cut";
    // A drag centres its number in the whole frame, clipped by the frame.
    case RowKind::DragFloat:
    case RowKind::DragFloatPrecise:
        return TextWidth(row.Value) <= row.Max.x - row.Min.x - DragMargin ? "" : "number cut";
    case RowKind::DragFloat3: {
        const std::vector<std::string> numbers = Split(row.Value, ", ");
        for (size_t i = 0; i < numbers.size() && i < row.Parts.size(); ++i)
            if (TextWidth(numbers[i]) > row.Parts[i].Max.x - row.Parts[i].Min.x - DragMargin)
                return row.Parts[i].Text + " cut";
        return "";
    }
    case RowKind::PathInput: {
        const EditorUI::ProbedPart* field = row.Part("field");
        return field && FitsField(row.Value, field->Min.x, field->Max.x) ? "" : "path cut";
    }
    case RowKind::Text:
        // The widest line: a word split over lines is wider than that.
        return BrokenOnlyBetweenWords(row, row.Max.x - row.Min.x) ? "" : "broken inside a word";
    default:
        return "";
    }
}

} // namespace TestSupport
