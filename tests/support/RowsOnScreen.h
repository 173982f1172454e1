#pragma once

// What of an editor row a user really sees, judged from ImGui's own windows
// after a frame (see ImGuiHarness): whether another window lies over it, and
// whether its label and its value show whole.
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "Engine/editor/RowProbe.h"

namespace TestSupport {

// What of the window shows: its title bar alone when collapsed.
ImRect ShownRect(const ImGuiWindow& window);

// The windows drawn in front of `window` that overlap `area` (names, comma
// separated), or "" when none does.
std::string WindowsInFrontOf(const ImGuiWindow& window, const ImRect& area);

// Why the row's label does not show whole in its 150-pixel column, or "".
std::string CutLabel(const EditorUI::ProbedRow& row);

// Why the row's value does not show whole, or "": the widget reaches past its
// window's edge, or the text it shows is wider than its field (each field of
// a three-number drag, a combo's preview beside its arrow, a path's field), or
// a text row broke inside a word.
std::string CutValue(const EditorUI::ProbedRow& row);

// The words of a text: what stands between blanks and line breaks.
std::vector<std::string> Words(const std::string& text);

} // namespace TestSupport
