#include "Engine/core/ImGuiSettingsFile.h"

#include <optional>

#include <imgui.h>

#include "Engine/core/FileReplacement.h"
#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"

namespace Engine {

namespace {

// A few kilobytes for the editor's windows: anything this large is not the
// interface's settings, and ImGui would read it line by line before the
// first frame is drawn.
constexpr FileLimit SettingsFiles{Megabytes(1), "a settings file"};

} // namespace

void ImGuiSettingsFile::Load(const std::string& path)
{
    m_Path = path;
    m_Writable = false;
    m_Held.clear();
    if (m_Path.empty())
        return;

    RegularFile file(m_Path, SettingsFiles);
    if (file.GetProblem() == RegularFile::Problem::Missing) {
        m_Writable = true;
        return;
    }
    const std::optional<std::string> text = file.ReadText();
    if (!text) {
        ENGINE_WARN("{0} could not be read ({1}); the editor's layout starts fresh and is not saved to {0}", m_Path,
                    file.Reason());
        StartupReport::NotRead(m_Path);
        return;
    }
    if (!text->empty())
        ImGui::LoadIniSettingsFromMemory(text->data(), text->size());
    m_Held = *text;
    m_Writable = true;
}

void ImGuiSettingsFile::Save()
{
    if (m_Path.empty() || !m_Writable)
        return;
    size_t size = 0;
    const char* settings = ImGui::SaveIniSettingsToMemory(&size);
    std::string text(settings, size);
    if (text == m_Held)
        return;
    // A layout larger than Load takes would be refused at the next start.
    if (ReplaceFile("Interface settings", m_Path, text, SettingsFiles))
        m_Held = std::move(text);
}

} // namespace Engine
