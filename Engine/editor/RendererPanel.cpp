#include "Engine/editor/RendererPanel.h"

#include <string>
#include <vector>

#include <imgui.h>

#include "Engine/editor/EditorLayout.h"
#include "Engine/editor/EditorUI.h"
#include "Engine/renderer/Renderer.h"

namespace {

// A switch shown as a two-item combo, "false" then "true".
void SwitchRow(const std::string& label, bool* value)
{
    static const std::vector<std::string> items = {"false", "true"};
    int index = *value ? 1 : 0;
    if (EditorUI::ComboIndexRow(label, &index, items))
        *value = index != 0;
}

} // namespace

void RendererPanel::OnImGuiDraw()
{
    if (!m_Open.Update())
        return;
    EditorLayout::PlaceNextWindow(EditorLayout::Renderer);
    if (ImGui::Begin("Renderer", m_Open.Get(), ImGuiWindowFlags_NoCollapse)) {
        Engine::RendererSettings& settings = Engine::Renderer::GetSettings();
        EditorUI::Heading("Renderer");
        SwitchRow("HDR", &settings.HDR);
        // In place, without SetExposure: a drag would log every step.
        EditorUI::DragFloatRow("Exposure", &settings.Exposure, 0.01f, 20.0f, 0.01f);
        SwitchRow("Bloom", &settings.Bloom);
        SwitchRow("Gamma Correction", &settings.GammaCorrection);
    }
    ImGui::End();
}
