#pragma once

#include <string>
#include <vector>

#include <imgui.h>

namespace EditorUI {

// What kind of editor row (or button, or heading) was drawn.
enum class RowKind {
    DragFloat3,
    DragFloat,
    DragFloatPrecise,
    Checkbox,
    ColorEdit4,
    ComboIndex,
    ComboValue,
    InputText,
    PathInput,
    Button,
    TwoButton,
    Text,
    StyledButton,
    Heading,
    ListEntry, // an entry of a library window's list; Value "selected" when it is
    TreeNode, // an entity of the hierarchy tree: its tag; value "open" or "closed"
    Section,  // a component section's header: its title; value "open" or "closed"
    Menu,     // a menu of a window's menu bar: its label; value "open" or "closed"
    MenuItem, // an item of an open menu, drawn in the menu's own window
};

// A named piece of a row's widget in screen pixels: one field of a three-float
// drag ("X", "Y", "Z"), one button of a two-button row (its text), the field
// ("field") and the "..." button of a path row, or one item of an open combo
// list (the item's text).
struct ProbedPart {
    std::string Text;
    ImVec2 Min;
    ImVec2 Max;

    ImVec2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
};

// One row as it was drawn in a frame. Min and Max are the value widget's item
// rectangle in screen pixels (for a styled button, its button; for a heading,
// its text).
struct ProbedRow {
    RowKind Kind = RowKind::Text;
    std::string Window; // the ImGui window the row was drawn in (a region's: its window's)
    std::string Label;  // the row's label; a styled button's or heading's text
    std::string Value;  // the value as the row showed it when drawn
    ImVec2 Min;
    ImVec2 Max;
    std::vector<ProbedPart> Parts;

    ImVec2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
    // The part of that text, or null.
    const ProbedPart* Part(const std::string& text) const
    {
        for (const ProbedPart& part : Parts) {
            if (part.Text == text)
                return &part;
        }
        return nullptr;
    }
};

// Receives every row the editor draws, as it is drawn. Tests install one to
// find rows on the screen; the editor itself never does, and without a probe
// the rows describe nothing.
class RowProbe {
public:
    virtual ~RowProbe() = default;
    virtual void Record(ProbedRow row) = 0;
};

// When this environment variable names a file, the program writes each
// frame's rows to it (for tests that drive the real program): "frame\tN", a
// line "mouse\tx\ty" while the interface sees the pointer (not while the game
// holds it), then "row\tkind\twindow\tlabel\tvalue\tx0\ty0\tx1\ty1" for each
// row, each followed by its parts as "part\ttext\tx0\ty0\tx1\ty1". A probe
// installed with SetRowProbe takes its place.
inline constexpr const char* RowFileVariable = "EV_EDITOR_ROW_FILE";

// Null removes the probe.
void SetRowProbe(RowProbe* probe);
// The installed probe, else the row file's when the environment names one, else null.
RowProbe* GetRowProbe();

// The ImGui item just drawn, as a part of that text.
ProbedPart LastItem(std::string text);

// Hands the probe, when there is one, a row of that kind drawn in the current
// window: `item` is its value widget's rectangle (its text is not used),
// `parts` its named pieces. Without a probe it does nothing. Every row the
// editor draws is recorded here.
void Record(RowKind kind, const std::string& label, std::string value, const ProbedPart& item,
            std::vector<ProbedPart> parts = {});

// Record for the ImGui item just drawn, without parts.
void RecordLastItem(RowKind kind, const std::string& label, const std::string& value);

} // namespace EditorUI
