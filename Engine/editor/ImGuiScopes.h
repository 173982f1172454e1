#pragma once

#include <string>

#include <imgui.h>

// Scopes that close what they open however the block is left, so that an
// exception thrown by editor code cannot leave ImGui's stacks unbalanced.
namespace EditorUI {

// ImGui::Begin ... ImGui::End; End is owed whatever Begin returned.
class WindowScope {
public:
    explicit WindowScope(const char* name, bool* open = nullptr, ImGuiWindowFlags flags = 0)
        : m_Visible(ImGui::Begin(name, open, flags))
    {
    }
    // With that padding inside the window (not in what opens from it).
    WindowScope(const char* name, bool* open, ImGuiWindowFlags flags, ImVec2 padding)
        : m_Visible(BeginPadded(name, open, flags, padding))
    {
    }
    ~WindowScope() { ImGui::End(); }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

    bool Visible() const { return m_Visible; }

private:
    static bool BeginPadded(const char* name, bool* open, ImGuiWindowFlags flags, ImVec2 padding)
    {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
        const bool visible = ImGui::Begin(name, open, flags);
        ImGui::PopStyleVar();
        return visible;
    }

    bool m_Visible;
};

class IdScope {
public:
    explicit IdScope(const std::string& text) { ImGui::PushID(text.data(), text.data() + text.size()); }
    ~IdScope() { ImGui::PopID(); }
    IdScope(const IdScope&) = delete;
    IdScope& operator=(const IdScope&) = delete;
};

class StyleVarScope {
public:
    StyleVarScope(ImGuiStyleVar variable, const ImVec2& value) { ImGui::PushStyleVar(variable, value); }
    ~StyleVarScope() { ImGui::PopStyleVar(1); }
    StyleVarScope(const StyleVarScope&) = delete;
    StyleVarScope& operator=(const StyleVarScope&) = delete;
};

// Pops a tree node that was opened (and pushed) before the scope began.
class TreePopScope {
public:
    TreePopScope() = default;
    ~TreePopScope() { ImGui::TreePop(); }
    TreePopScope(const TreePopScope&) = delete;
    TreePopScope& operator=(const TreePopScope&) = delete;
};

// Draws at the indentation of the enclosing level, e.g. the body of a framed
// tree node, whose header already sets it apart, so that its rows keep the
// whole width of the window.
class UnindentScope {
public:
    UnindentScope() { ImGui::Unindent(); }
    ~UnindentScope() { ImGui::Indent(); }
    UnindentScope(const UnindentScope&) = delete;
    UnindentScope& operator=(const UnindentScope&) = delete;
};

// The rest of the window from here down, as a region that scrolls on its own,
// so that what the window drew above it never scrolls away. Without a border
// the region has no padding, so its items stand where the window's own would
// (rows with a label column do not: ImGui indents columns in a region without
// padding, so keep those above it), and the window's scroll bar becomes the
// region's. In a window too low even for one entry of a list (a line of text)
// the region keeps room for one and the window scrolls to reach it, so the
// list never shrinks to nothing.
class ScrollingRegion {
public:
    ScrollingRegion()
    {
        const float least = ImGui::GetTextLineHeightWithSpacing();
        const float height = ImGui::GetContentRegionAvail().y < least ? least : 0.0f;
        ImGui::BeginChild("##ScrollingRegion", ImVec2(0.0f, height), false);
    }
    ~ScrollingRegion() { ImGui::EndChild(); }
    ScrollingRegion(const ScrollingRegion&) = delete;
    ScrollingRegion& operator=(const ScrollingRegion&) = delete;
};

} // namespace EditorUI
