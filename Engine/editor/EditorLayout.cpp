#include "Engine/editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace EditorLayout {

namespace {

// A column's rows need a 150-pixel label column and a value column beside it
// for three numbers of a drag.
constexpr float RowsWidth = 320.0f;
// The share of a small window that a column may take to reach RowsWidth.
constexpr float MostOfSmallWindow = 0.4f;
// The part of the left column's height that the hierarchy takes.
constexpr float HierarchyShare = 0.4f;
// What the hierarchy keeps when an open editor takes height from it: its
// title and menu bars, the scene's rows and the first entries of its tree.
constexpr float LeastHierarchyHeight = 180.0f;
// The title bars of the library editors other than the open one.
constexpr float OtherTitleBars = 3.0f * TitleBarHeight;
// "Renderer": its heading and four rows.
constexpr float RendererHeight = 200.0f;
// Its share of the right column in a window too low for that; the lists
// share the rest, one above the other (overlapping, a list in front would
// hide the title bar of the next), each scrolling its entries.
constexpr float RendererShare = 0.25f;
constexpr float ListCount = 4.0f;
// A list window's parts in the editor's fonts: its title bar and menu bar,
// the heading (24-pixel font) and one entry (18-pixel font), each with the
// spacing below it.
constexpr float ListBars = 2.0f * TitleBarHeight;
constexpr float ListHeading = 28.0f;
constexpr float ListEntry = 22.0f;
// The lists take from "Renderer" what they need to show their heading and
// first entry, as long as it keeps this much: its heading and a row.
constexpr float RendererLeast = 100.0f;
// In a window lower still, the lists' padding above and below their entries
// shrinks to this, so that each shows a whole entry as its list is scrolled.
constexpr float TightListPadding = 2.0f;

float ListHeightShowingFirstEntry()
{
    return ListBars + 2.0f * StandardWindowPadding.y + ListHeading + ListEntry;
}

float ListHeightShowingAnEntry()
{
    return ListBars + 2.0f * TightListPadding + ListEntry;
}

// The height of each list in the right column, below the HUD's strip.
float ListHeight(float below)
{
    const float renderer = std::floor(std::min(RendererHeight, below * RendererShare));
    const float shared = std::floor((below - renderer) / ListCount);
    if (shared >= ListHeightShowingFirstEntry())
        return shared;
    if (below - ListCount * ListHeightShowingFirstEntry() >= RendererLeast)
        return ListHeightShowingFirstEntry();
    // Never so tall that "Renderer" is pushed off the screen.
    const float mostEach = std::floor((below - TitleBarHeight) / ListCount);
    return std::min(std::max(shared, ListHeightShowingAnEntry()), mostEach);
}

// What an open library editor needs to show its rows of the shipped libraries
// whole: the longest names, paths and filter names, each beside its label.
struct EditorSize {
    float Width, Height;
};
EditorSize OpenEditorSize(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::Material:
        return {430.0f, 420.0f};
    case WindowPlacement::Texture:
        return {500.0f, 440.0f};
    case WindowPlacement::Shader:
        return {500.0f, 300.0f};
    default:
        return {480.0f, 280.0f};
    }
}

// The library editors in the order their title bars are stacked.
int EditorIndex(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::Material:
        return 0;
    case WindowPlacement::Texture:
        return 1;
    case WindowPlacement::Shader:
        return 2;
    case WindowPlacement::Mesh:
        return 3;
    default:
        return -1;
    }
}

Rect Whole(float x, float y, float width, float height)
{
    return {{std::floor(x), std::floor(y)}, {std::floor(width), std::floor(height)}};
}

} // namespace

bool StartsAsTitleBar(WindowPlacement placement)
{
    return EditorIndex(placement) >= 0;
}

float StripTop(float height)
{
    return std::min(HudStripHeight, std::floor(height / 4.0f));
}

Rect GameRect(WindowPlacement placement, ImVec2 display, WindowPlacement open)
{
    const float width = display.x > 0.0f ? display.x : DefaultWidth;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    const float top = StripTop(height);
    const float below = height - top;
    const float column = std::floor(std::max(width / 4.0f, std::min(RowsWidth, width * MostOfSmallWindow)));
    const float right = width - column;

    const float hierarchy = std::floor(below * HierarchyShare);
    const float editorsTop = top + hierarchy;
    const float entityTop = editorsTop + 4.0f * TitleBarHeight;

    // The title bars' stack starts higher when the open editor needs more
    // room than lies below the hierarchy.
    const int openIndex = EditorIndex(open);
    float stackTop = editorsTop;
    bool overColumn = false;
    if (openIndex >= 0) {
        stackTop = std::min(editorsTop, height - OtherTitleBars - OpenEditorSize(open).Height);
        overColumn = stackTop < top + LeastHierarchyHeight;
        if (overColumn)
            stackTop = editorsTop;
    }

    const float list = ListHeight(below);
    const auto listTop = [&](float index) { return top + index * list; };
    const float rendererTop = listTop(ListCount);

    switch (placement) {
    case WindowPlacement::SceneHierarchy:
        return Whole(0.0f, top, column, stackTop - top);
    case WindowPlacement::Entity:
        return Whole(0.0f, entityTop, column, height - entityTop);
    case WindowPlacement::MaterialLibrary:
        return Whole(right, listTop(0.0f), column, list);
    case WindowPlacement::ShaderLibrary:
        return Whole(right, listTop(1.0f), column, list);
    case WindowPlacement::TextureLibrary:
        return Whole(right, listTop(2.0f), column, list);
    case WindowPlacement::MeshLibrary:
        return Whole(right, listTop(3.0f), column, list);
    case WindowPlacement::Renderer:
        return Whole(right, rendererTop, column, height - rendererTop);
    default:
        break;
    }

    // A library editor.
    const int index = EditorIndex(placement);
    const float slot = stackTop + static_cast<float>(index) * TitleBarHeight;
    const float barsAfter = static_cast<float>(3 - index) * TitleBarHeight;
    if (index == openIndex) {
        const float editorWidth = std::min(right, std::max(column, OpenEditorSize(placement).Width));
        if (overColumn)
            return Whole(0.0f, top, editorWidth, below);
        return Whole(0.0f, slot, editorWidth, height - barsAfter - slot);
    }
    // A title bar: in its place above the open editor, at the foot of the
    // column below it. It keeps the height it opens to: ImGui would make a
    // bar at the foot taller than the room below it anyway.
    const float y = openIndex >= 0 && !overColumn && index > openIndex ? height - barsAfter - TitleBarHeight : slot;
    return Whole(0.0f, y, column, std::max(height - y, OpenEditorSize(placement).Height));
}

ImVec2 GameWindowPadding(WindowPlacement placement, ImVec2 display)
{
    const bool list = placement == WindowPlacement::MaterialLibrary || placement == WindowPlacement::ShaderLibrary ||
                      placement == WindowPlacement::TextureLibrary || placement == WindowPlacement::MeshLibrary;
    if (!list)
        return StandardWindowPadding;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    const float below = height - StripTop(height);
    if (ListHeight(below) >= ListHeightShowingFirstEntry())
        return StandardWindowPadding;
    return {StandardWindowPadding.x, TightListPadding};
}

Rect EditorOnlyRect(WindowPlacement placement, ImVec2 display)
{
    Rect box{};
    switch (placement) {
    case WindowPlacement::SceneHierarchy:
        box = {{0.0f, 0.0f}, {240.0f, 750.0f}};
        break;
    case WindowPlacement::Entity:
        box = {{240.0f, 0.0f}, {430.0f, 750.0f}};
        break;
    case WindowPlacement::MaterialLibrary:
        box = {{670.0f, 0.0f}, {240.0f, 165.0f}};
        break;
    case WindowPlacement::ShaderLibrary:
        box = {{670.0f, 165.0f}, {240.0f, 135.0f}};
        break;
    case WindowPlacement::TextureLibrary:
        box = {{670.0f, 300.0f}, {240.0f, 150.0f}};
        break;
    case WindowPlacement::MeshLibrary:
        box = {{670.0f, 450.0f}, {240.0f, 120.0f}};
        break;
    case WindowPlacement::Renderer:
        box = {{670.0f, 570.0f}, {240.0f, 180.0f}};
        break;
    case WindowPlacement::Material:
        box = {{910.0f, 0.0f}, {370.0f, 230.0f}};
        break;
    case WindowPlacement::Shader:
        box = {{910.0f, 230.0f}, {370.0f, 175.0f}};
        break;
    case WindowPlacement::Texture:
        box = {{910.0f, 405.0f}, {370.0f, 130.0f}};
        break;
    case WindowPlacement::Mesh:
        box = {{910.0f, 535.0f}, {370.0f, 215.0f}};
        break;
    }
    const float width = display.x > 0.0f ? display.x : DefaultWidth;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    box.Size = {std::min(box.Size.x, width), std::min(box.Size.y, height)};
    box.Min = {std::max(0.0f, std::min(box.Min.x, width - box.Size.x)),
               std::max(0.0f, std::min(box.Min.y, height - box.Size.y))};
    return box;
}

} // namespace EditorLayout
