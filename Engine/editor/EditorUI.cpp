#include "Engine/editor/EditorUI.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <imgui_internal.h>

#include "Engine/core/FilePicker.h"
#include "Engine/core/ImGuiAPI.h"
#include "Engine/core/Log.h"
#include "Engine/editor/RowProbe.h"
#include "Engine/editor/FailedFileLines.h"
#include "Engine/editor/TextLines.h"

namespace EditorUI {

namespace {

// Text fields edit a buffer of this size; one byte is the terminating zero.
constexpr size_t TextFieldBytes = 256;

const ImVec4 s_ButtonColors[3][3] = {
    {},
    {{0.19f, 0.49f, 0.29f, 1.0f}, {0.35f, 0.62f, 0.44f, 1.0f}, {0.15f, 0.38f, 0.22f, 1.0f}},
    {{0.60f, 0.21f, 0.27f, 1.0f}, {0.78f, 0.32f, 0.41f, 1.0f}, {0.49f, 0.18f, 0.24f, 1.0f}},
};

bool HasColors(ButtonStyle style)
{
    return style == ButtonStyle::Green || style == ButtonStyle::Red;
}

void Text(const std::string& text)
{
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

// The label column and the value column of one row, closed again however the
// row ends.
class RowFrame {
public:
    RowFrame(const std::string& label, float labelWidth)
    {
        ImGui::PushID(label.data(), label.data() + label.size());
        ImGui::Columns(2, nullptr, false);
        ImGui::SetColumnWidth(0, labelWidth);
        Text(label);
        ImGui::NextColumn();
        // The widget fills the value column. ImGui's default width, two
        // thirds of the window, is wider than what the label column leaves in
        // any window narrower than about 500 pixels, and without docking the
        // editor's windows share the screen at about half that.
        ImGui::PushItemWidth(-FLT_MIN);
    }
    ~RowFrame()
    {
        ImGui::PopItemWidth();
        ImGui::Columns(1, nullptr, true);
        ImGui::PopID();
    }
    RowFrame(const RowFrame&) = delete;
    RowFrame& operator=(const RowFrame&) = delete;
};

class ScopedButtonStyle {
public:
    explicit ScopedButtonStyle(ButtonStyle style) : m_Style(style) { PushButtonStyle(style); }
    ~ScopedButtonStyle() { PopButtonStyle(m_Style); }
    ScopedButtonStyle(const ScopedButtonStyle&) = delete;
    ScopedButtonStyle& operator=(const ScopedButtonStyle&) = delete;

private:
    ButtonStyle m_Style;
};

std::string Format(const char* format, const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[64];
        std::snprintf(number, sizeof number, format, static_cast<double>(values[i]));
        if (i > 0)
            text += ", ";
        text += number;
    }
    return text;
}

// The fields of an n-float widget share its width the way ImGui lays them out:
// equal widths, inner spacing between, the last one taking what is left.
std::vector<ProbedPart> SplitFields(const ProbedPart& whole, int count)
{
    static const char* const names[] = {"X", "Y", "Z", "W"};
    const float spacing = ImGui::GetStyle().ItemInnerSpacing.x;
    const float width = whole.Max.x - whole.Min.x;
    const float one = std::max(1.0f, std::floor((width - spacing * static_cast<float>(count - 1)) / static_cast<float>(count)));
    std::vector<ProbedPart> parts;
    for (int i = 0; i < count; ++i) {
        const float left = whole.Min.x + static_cast<float>(i) * (one + spacing);
        const float right = i == count - 1 ? whole.Max.x : left + one;
        parts.push_back({names[i], {left, whole.Min.y}, {right, whole.Max.y}});
    }
    return parts;
}

// Called right after a drag widget. The typed field takes only the characters
// of a number, so "nan" and "inf" never reach the value; a number past the
// float range (1e39, or 3e38 doubled with "*2") does, as an infinity. It is
// refused the same way: the row keeps the value it held when the user took
// hold of it, kept in ImGui's storage for the row. ImGui applies a typed
// number as it grows ("1e3" is 1000 on the way to "1e39"), and applies the
// field's text again every frame while it differs from the value, so the
// refusal goes back past those steps and is said once for as long as it
// lasts. True when the value was put back (to `before`, or further back).
bool RefusedNonFinite(const std::string& label, const char* format, float* value, int count, const float* before,
                      bool changed)
{
    static const char* const heldKeys[] = {"##held x", "##held y", "##held z"};
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    if (ImGui::IsItemActivated())
        for (int i = 0; i < count; ++i)
            storage.SetFloat(ImGui::GetID(heldKeys[i]), before[i]);
    const ImGuiID saidRefused = ImGui::GetID("##refused");
    if (!changed || std::all_of(value, value + count, [](float v) { return std::isfinite(v); })) {
        // Said again for the next number past the range, or the next edit.
        if ((changed || !ImGui::IsItemActive()) && storage.GetBool(saidRefused))
            storage.SetBool(saidRefused, false);
        return false;
    }
    float held[3];
    const bool holding = ImGui::IsItemActive();
    for (int i = 0; i < count; ++i)
        held[i] = holding ? storage.GetFloat(ImGui::GetID(heldKeys[i]), before[i]) : before[i];
    if (!storage.GetBool(saidRefused))
        ENGINE_WARN("{0}: the number entered is past what a float holds (it reads as {1}); the row keeps {2}", label,
                    Format("%g", value, count), Format(format, held, count));
    storage.SetBool(saidRefused, true);
    std::copy(held, held + count, value);
    return true;
}

bool DragRow(RowKind kind, const char* format, const std::string& label, float* value, int count, float minimum,
             float maximum, float speed, float labelWidth)
{
    RowFrame row(label, labelWidth);
    float before[3];
    std::copy(value, value + count, before);
    // ImGui bounds a drag only when minimum < maximum, which is what callers
    // rely on for their unbounded rows (0 and 0, or 0.01 and 0).
    bool changed = count == 3 ? ImGui::DragFloat3("##DragFloat3", value, speed, minimum, maximum, format, 0)
                              : ImGui::DragFloat("##DragFloat", value, speed, minimum, maximum, format, 0);
    // A refusal that goes back past the steps of a typed number is a change
    // of its own: the caller took those steps.
    if (RefusedNonFinite(label, format, value, count, before, changed))
        changed = !std::equal(value, value + count, before);
    if (GetRowProbe()) {
        const ProbedPart item = LastItem("");
        Record(kind, label, Format(format, value, count), item, count == 3 ? SplitFields(item, 3) : std::vector<ProbedPart>{});
    }
    return changed;
}

// The longest start of text that fits a field: at most maxBytes bytes, never
// ending inside a UTF-8 sequence.
size_t FittingLength(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    size_t length = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that does not fit.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

// The text field shared by the text and path rows. Stores the field's text in
// the value only when Enter was pressed; returns whether it was.
bool TextField(const std::string& label, std::string* value, ProbedPart* probed)
{
    char buffer[TextFieldBytes] = {};
    const size_t shown = FittingLength(*value, TextFieldBytes - 1);
    std::memcpy(buffer, value->data(), shown);

    const bool entered = ImGui::InputText("##InputText", buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    if (probed)
        *probed = LastItem(std::string(buffer, shown));
    if (!entered)
        return false;
    if (value->size() > shown)
        ENGINE_WARN("{0}: the field holds at most {1} bytes; only the first {2} of the {3} were kept", label,
                    TextFieldBytes - 1, shown, value->size());
    *value = buffer;
    return true;
}

template <typename IsCurrent, typename Choose>
bool ComboRow(RowKind kind, const std::string& label, const std::string& preview, const std::vector<std::string>& items,
              IsCurrent isCurrent, Choose choose, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const bool probing = GetRowProbe() != nullptr;
    std::vector<ProbedPart> listed;
    int clicked = -1;
    // A preview wider than the box beside its arrow shows shortened, not cut.
    const float room = ImGui::CalcItemWidth() - ImGui::GetFrameHeight() - 2.0f * ImGui::GetStyle().FramePadding.x;
    const std::string shown = CutAtEnd(preview, room);
    if (ImGui::BeginCombo("##BeginCombo", shown.c_str())) {
        for (size_t i = 0; i < items.size(); ++i) {
            const bool current = isCurrent(i);
            // Keyed by position too, so that two items with the same text stay two items.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(items[i].c_str(), current))
                clicked = static_cast<int>(i);
            ImGui::PopID();
            if (current)
                ImGui::SetItemDefaultFocus();
            if (probing)
                listed.push_back(LastItem(items[i]));
        }
        ImGui::EndCombo();
    }
    // After EndCombo the last item is the combo box again.
    if (probing)
        Record(kind, label, shown, LastItem(""), std::move(listed));
    if (clicked < 0)
        return false;
    choose(static_cast<size_t>(clicked));
    return true;
}

bool DrawButton(const std::string& text, const ImVec2& size, ButtonStyle style)
{
    ImGui::PushID(text.data(), text.data() + text.size());
    bool pressed = false;
    {
        ScopedButtonStyle colors(style);
        pressed = ImGui::Button(text.c_str(), size);
    }
    ImGui::PopID();
    return pressed;
}

} // namespace

bool DragFloat3Row(const std::string& label, float* values, float minimum, float maximum, float speed, float labelWidth)
{
    return DragRow(RowKind::DragFloat3, "%.2f", label, values, 3, minimum, maximum, speed, labelWidth);
}

bool DragFloatRow(const std::string& label, float* value, float minimum, float maximum, float speed, float labelWidth)
{
    return DragRow(RowKind::DragFloat, "%.2f", label, value, 1, minimum, maximum, speed, labelWidth);
}

bool DragFloatPreciseRow(const std::string& label, float* value, float minimum, float maximum, float speed,
                         float labelWidth)
{
    return DragRow(RowKind::DragFloatPrecise, "%.5f", label, value, 1, minimum, maximum, speed, labelWidth);
}

bool CheckboxRow(const std::string& label, bool* value, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const bool toggled = ImGui::Checkbox("", value);
    if (GetRowProbe())
        Record(RowKind::Checkbox, label, *value ? "true" : "false", LastItem(""));
    return toggled;
}

bool ColorEdit4Row(const std::string& label, float* rgba, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const ImGuiColorEditFlags flags = ImGuiColorEditFlags_Uint8 | ImGuiColorEditFlags_DisplayRGB |
                                      ImGuiColorEditFlags_PickerHueBar | ImGuiColorEditFlags_InputRGB;
    const bool changed = ImGui::ColorEdit4("##ColorEdit4", rgba, flags);
    if (GetRowProbe())
        Record(RowKind::ColorEdit4, label, Format("%.2f", rgba, 4), LastItem(""));
    return changed;
}

bool ComboIndexRow(const std::string& label, int* index, const std::vector<std::string>& items, float labelWidth)
{
    const bool valid = *index >= 0 && static_cast<size_t>(*index) < items.size();
    const std::string preview = valid ? items[static_cast<size_t>(*index)] : std::string();
    return ComboRow(
        RowKind::ComboIndex, label, preview, items, [&](size_t i) { return valid && i == static_cast<size_t>(*index); },
        [&](size_t i) { *index = static_cast<int>(i); }, labelWidth);
}

bool ComboValueRow(const std::string& label, std::string* value, const std::vector<std::string>& items, float labelWidth)
{
    const std::string preview = *value;
    return ComboRow(
        RowKind::ComboValue, label, preview, items, [&](size_t i) { return items[i] == preview; },
        [&](size_t i) { *value = items[i]; }, labelWidth);
}

bool FalseTrueRow(const std::string& label, bool* value, float labelWidth)
{
    static const std::vector<std::string> items = {"false", "true"};
    int index = *value ? 1 : 0;
    if (!ComboIndexRow(label, &index, items, labelWidth))
        return false;
    *value = index != 0;
    return true;
}

bool InputTextRow(const std::string& label, std::string* value, float labelWidth)
{
    RowFrame row(label, labelWidth);
    ProbedPart field;
    const bool entered = TextField(label, value, GetRowProbe() ? &field : nullptr);
    if (GetRowProbe())
        Record(RowKind::InputText, label, field.Text, field);
    return entered;
}

bool PathInputRow(const std::string& label, std::string* value, const char* filter, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const bool probing = GetRowProbe() != nullptr;
    ProbedPart field;
    // The field leaves room for the button beside it.
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetNextItemWidth(-(ImGui::CalcTextSize("...").x + style.FramePadding.x * 2.0f + style.ItemSpacing.x));
    TextField(label, value, probing ? &field : nullptr);
    ImGui::SameLine(0.0f, -1.0f);
    const bool pressed = ImGui::Button("...");
    if (probing) {
        const std::string shown = field.Text;
        field.Text = "field";
        Record(RowKind::PathInput, label, shown, field, {field, LastItem("...")});
    }
    if (pressed) {
        std::string path = PickAssetPath(filter);
        if (!path.empty())
            *value = std::move(path);
    }
    return pressed;
}

bool ButtonRow(const std::string& label, const std::string& text, ButtonStyle style, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const bool pressed = DrawButton(text, ImVec2(0.0f, 0.0f), style);
    if (GetRowProbe())
        Record(RowKind::Button, label, text, LastItem(text));
    return pressed;
}

bool TwoButtonRow(const std::string& label, const std::string& firstText, bool* firstPressed, ButtonStyle firstStyle,
                  const std::string& secondText, bool* secondPressed, ButtonStyle secondStyle, float labelWidth)
{
    RowFrame row(label, labelWidth);
    const bool probing = GetRowProbe() != nullptr;
    std::vector<ProbedPart> parts;
    const float room = ImGui::GetContentRegionAvail().x;
    *firstPressed = DrawButton(firstText, ImVec2(0.0f, 0.0f), firstStyle);
    if (probing)
        parts.push_back(LastItem(firstText));
    // Side by side when both fit the value column, else one above the other.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float first = ImGui::GetItemRectSize().x;
    const float second = ImGui::CalcTextSize(secondText.c_str()).x + style.FramePadding.x * 2.0f;
    if (first + style.ItemSpacing.x + second <= room)
        ImGui::SameLine(0.0f, -1.0f);
    *secondPressed = DrawButton(secondText, ImVec2(0.0f, 0.0f), secondStyle);
    if (probing) {
        parts.push_back(LastItem(secondText));
        const ProbedPart both{"", {std::min(parts[0].Min.x, parts[1].Min.x), parts[0].Min.y},
                              {std::max(parts[0].Max.x, parts[1].Max.x), parts[1].Max.y}};
        Record(RowKind::TwoButton, label, firstText + ", " + secondText, both, std::move(parts));
    }
    return *firstPressed || *secondPressed;
}

std::string FixedText(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

namespace {

// The value column of a text row: the lines of the value, one under another.
void TextLines(const std::string& label, const std::string& value, const std::vector<std::string>& lines)
{
    std::vector<ProbedPart> parts;
    ImGui::BeginGroup();
    for (const std::string& line : lines) {
        Text(line);
        if (GetRowProbe())
            parts.push_back(LastItem(line));
    }
    ImGui::EndGroup();
    if (GetRowProbe())
        Record(RowKind::Text, label, value, LastItem(""), std::move(parts));
}

} // namespace

void TextRow(const std::string& label, const std::string& value, float labelWidth)
{
    RowFrame row(label, labelWidth);
    // Not ImGui's own wrapping: it also breaks after a full stop, which
    // splits a number such as -0.0791269 in two.
    TextLines(label, value, LinesAtBlanks(value, ImGui::GetContentRegionAvail().x));
}

void FailedFileRow(const std::string& label, const std::string& path, const std::string& reason, size_t mostLines,
                   float labelWidth)
{
    RowFrame row(label, labelWidth);
    float width = ImGui::GetContentRegionAvail().x;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    if (!window->ScrollbarY && !(window->Flags & ImGuiWindowFlags_NoScrollbar))
        width -= ImGui::GetStyle().ScrollbarSize;
    const FileLines& shown = LinesOfFailedFile(path, reason, width, mostLines);
    TextLines(label, shown.Shown, shown.Lines);
    const std::string whole = reason.empty() ? path : path + ": " + reason;
    if (shown.Shown != whole && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", whole.c_str());
}

bool StyledButton(const std::string& text, const ImVec2& size, ButtonStyle style)
{
    const bool pressed = DrawButton(text, size, style);
    if (GetRowProbe())
        Record(RowKind::StyledButton, text, "", LastItem(text));
    return pressed;
}

void PushButtonStyle(ButtonStyle style)
{
    if (!HasColors(style))
        return;
    const ImVec4* colors = s_ButtonColors[static_cast<int>(style)];
    ImGui::PushStyleColor(ImGuiCol_Button, colors[0]);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colors[1]);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colors[2]);
}

void PopButtonStyle(ButtonStyle style)
{
    if (HasColors(style))
        ImGui::PopStyleColor(3);
}

void Heading(const std::string& text)
{
    // A missing heading font pushes ImGui's default one.
    ImGui::PushFont(Engine::ImGuiAPI::GetFont(Engine::ImGuiAPI::HeadingFont));
    Text(text);
    ImGui::PopFont();
    if (GetRowProbe())
        Record(RowKind::Heading, text, "", LastItem(text));
}

int MenuBarMenu(const char* menu, const std::vector<const char*>& items)
{
    int chosen = -1;
    if (!ImGui::BeginMenuBar())
        return chosen;
    if (ImGui::BeginMenu(menu)) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (ImGui::MenuItem(items[i]))
                chosen = i;
            if (GetRowProbe())
                Record(RowKind::MenuItem, items[i], "", LastItem(items[i]));
        }
        // Ending the menu's popup makes the menu's own entry the last item again.
        ImGui::EndMenu();
        if (GetRowProbe())
            Record(RowKind::Menu, menu, "open", LastItem(menu));
    } else if (GetRowProbe()) {
        Record(RowKind::Menu, menu, "closed", LastItem(menu));
    }
    ImGui::EndMenuBar();
    return chosen;
}

std::string PickAssetPath(const char* filter)
{
    const std::string chosen = Engine::FilePicker::PickOpenPath(filter);
    if (chosen.empty())
        return {}; // cancelled; the picker has logged any failure

    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (error) {
        ENGINE_WARN("{0} is not used: the working folder cannot be read ({1})", chosen, error.message());
        return {};
    }
    // Both sides with links resolved, so a file reached through a link into
    // the working folder (or the folder through a link) is still found inside it.
    fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        base = folder;
    fs::path file = fs::absolute(chosen, error);
    if (error)
        file = chosen;
    fs::path resolved = fs::weakly_canonical(file, error);
    file = error ? file.lexically_normal() : std::move(resolved);

    const fs::path relative = file.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        ENGINE_WARN("{0} is not used: it lies outside the working folder {1}, and assets are named relative to it",
                    chosen, base.string());
        return {};
    }
    return relative.generic_string();
}

} // namespace EditorUI
