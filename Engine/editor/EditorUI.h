#pragma once

#include <string>
#include <vector>

#include <imgui.h>

// The labelled property rows every editor window draws its fields with: a
// label in a left column of fixed width and one widget in the right column.
// The functions keep no state; an edit in progress is ImGui's. Call them only
// inside an ImGui window during the interface pass.
//
// Rows open an ID scope keyed by their label, so two rows with the same label
// in one scope share their widget ids; give them different labels.
namespace EditorUI {

// The label column's width in every editor window; windows are made wide
// enough for it and a value beside it.
constexpr float LabelWidth = 150.0f;

// Green for buttons that create something, red for buttons that remove it.
enum class ButtonStyle : int {
    Default = 0,
    Green = 1,
    Red = 2,
};

// Drags that keep the value within [minimum, maximum] only when minimum is
// below maximum; otherwise (for example 0 and 0) the value is unbounded.
// Shown with two decimals, the precise one with five. True when changed. A
// value that is not a finite float (a typed 1e39) is refused with a warning:
// the row goes back to the value it held when the edit began.
bool DragFloat3Row(const std::string& label, float* values, float minimum, float maximum, float speed,
                   float labelWidth = LabelWidth);
bool DragFloatRow(const std::string& label, float* value, float minimum, float maximum, float speed,
                  float labelWidth = LabelWidth);
bool DragFloatPreciseRow(const std::string& label, float* value, float minimum, float maximum, float speed,
                         float labelWidth = LabelWidth);

// True when the box was toggled.
bool CheckboxRow(const std::string& label, bool* value, float labelWidth = LabelWidth);

// Four floats, RGBA from 0 to 1, shown as 8-bit RGB. True when changed.
bool ColorEdit4Row(const std::string& label, float* rgba, float labelWidth = LabelWidth);

// A combo's preview too wide for its box shows its beginning and "...".
//
// A combo previewing items[*index]; clicking an item stores its position and
// returns true, also when it was the current one. An index outside the list
// previews nothing.
bool ComboIndexRow(const std::string& label, int* index, const std::vector<std::string>& items,
                   float labelWidth = LabelWidth);
// A combo previewing *value itself (also when it is not among the items);
// clicking an item copies its text into the value and returns true.
bool ComboValueRow(const std::string& label, std::string* value, const std::vector<std::string>& items,
                   float labelWidth = LabelWidth);
// A switch shown as a two-item combo, "false" then "true"; true when an item
// was chosen.
bool FalseTrueRow(const std::string& label, bool* value, float labelWidth = LabelWidth);

// A text field of at most 255 bytes (a longer value shows and edits its first
// 255, cut at a whole UTF-8 character). The value is stored only when Enter is
// pressed in the field, and then the row returns true; typing without Enter
// changes nothing.
bool InputTextRow(const std::string& label, std::string* value, float labelWidth = LabelWidth);
// The text field of InputTextRow, then a "..." button that picks an asset with
// the open-file dialog (filter: NUL-separated pairs, see FilePicker). Returns
// whether "..." was pressed: true also when the dialog gave no usable path,
// which leaves the value as it was. Enter in the field stores the typed text
// and returns false.
bool PathInputRow(const std::string& label, std::string* value, const char* filter,
                  float labelWidth = LabelWidth);

// One styled button; true when pressed.
bool ButtonRow(const std::string& label, const std::string& text, ButtonStyle style, float labelWidth = LabelWidth);
// Two styled buttons on one line, or the second below the first when the value
// column is too narrow for both. Both flags are written on every call; returns
// whether either was pressed.
bool TwoButtonRow(const std::string& label, const std::string& firstText, bool* firstPressed, ButtonStyle firstStyle,
                  const std::string& secondText, bool* secondPressed, ButtonStyle secondStyle,
                  float labelWidth = LabelWidth);

// The value as read-only text, verbatim, broken into lines at the window's
// edge only at blanks, so that no number or word is split.
void TextRow(const std::string& label, const std::string& value, float labelWidth = LabelWidth);
// A file that could not be opened or saved and why, in at most `mostLines`
// lines, as LinesOfFailedFile (FailedFileLines.h) breaks them ("arena.scene: not
// found"); the whole path and reason in a tooltip while the pointer is on it.
// The lines are worked out for the value column as it is with the window's
// scrollbar shown, so that a scrollbar coming or going does not break them
// anew.
void FailedFileRow(const std::string& label, const std::string& path, const std::string& reason, size_t mostLines,
                   float labelWidth = LabelWidth);
// A number as TextRow shows it: six decimals ("%f").
std::string FixedText(float value);

// A button of ImGui size (-1, 0 spans the width; 0, 0 fits the text); true when pressed.
bool StyledButton(const std::string& text, const ImVec2& size, ButtonStyle style);
// Push the style's three button colours (none for Default) and pop them again.
void PushButtonStyle(ButtonStyle style);
void PopButtonStyle(ButtonStyle style);

// One line in the interface's heading font.
void Heading(const std::string& text);

// The window's menu bar (the window needs ImGuiWindowFlags_MenuBar) with one
// menu of plain items; the index of the item chosen in this frame, or -1.
int MenuBarMenu(const char* menu, const std::vector<const char*>& items);

// Asks for an existing file with the open-file dialog and returns its path
// relative to the working folder, with '/' separators, which is how assets are
// named. Empty when the dialog was cancelled or the file lies outside the
// working folder (logged: the game could not find it by a relative name).
std::string PickAssetPath(const char* filter);

} // namespace EditorUI
