/*
 * Draws the window that edits the renderer's live settings: each row gets a pointer into the
 * struct that GetSettings returns by reference, so no copy has to be applied afterwards.
 */
#include "Engine/editor/RendererPanel.h"

#include <string>
#include <vector>

#include <imgui.h>

#include "Engine/editor/EditorUI.h"
#include "Engine/editor/ImGuiScopes.h"
#include "Engine/editor/WindowPlacer.h"
#include "Engine/renderer/Renderer.h"

void RendererPanel::OnImGuiDraw()
{
    if (!m_Open.Update())
        return;
    EditorLayout::PlaceNextWindow(EditorLayout::Renderer, "Renderer");
    EditorUI::WindowScope window("Renderer", m_Open.Get(), ImGuiWindowFlags_NoCollapse,
                                 EditorLayout::WindowPadding(EditorLayout::Renderer));
    // Declared after the window scope and so destroyed before it: the spacing is popped while the
    // window is still open, which keeps ImGui's stacks balanced.
    const EditorUI::StyleVarScope spacing(ImGuiStyleVar_ItemSpacing, EditorLayout::ItemSpacing(EditorLayout::Renderer));
    if (window.Visible()) {
        Engine::RendererSettings& settings = Engine::Renderer::GetSettings();
        EditorUI::Heading("Renderer");
        EditorUI::FalseTrueRow("HDR", &settings.HDR);
        // In place, without SetExposure: a drag would log every step.
        EditorUI::DragFloatRow("Exposure", &settings.Exposure, 0.01f, 20.0f, 0.01f);
        EditorUI::FalseTrueRow("Bloom", &settings.Bloom);
        EditorUI::FalseTrueRow("Gamma Correction", &settings.GammaCorrection);
    }
}
