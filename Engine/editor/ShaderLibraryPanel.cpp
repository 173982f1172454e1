#include "Engine/editor/ShaderLibraryPanel.h"

#include "Engine/library/ShaderLibrary.h"

using Engine::OpenGL::GlShader;

namespace {
// NUL-separated description and pattern, as the file dialog takes them.
constexpr char GlslFilter[] = "GLSL (*.glsl)\0*.glsl\0";
} // namespace

ShaderLibraryPanel::ShaderLibraryPanel()
    : LibraryPanel({"Shader Library", "ShaderLibrary", "Shader", "Shader", "Add Shader", EditorLayout::ShaderLibrary,
                    EditorLayout::Shader},
                   LibraryPath)
{
}

std::vector<std::shared_ptr<GlShader>> ShaderLibraryPanel::GetEntries() const
{
    return ValuesOf(ShaderLibrary::s_Shaders);
}

const std::string& ShaderLibraryPanel::GetName(const GlShader& shader) const
{
    return shader.GetName();
}

bool ShaderLibraryPanel::Save(const std::string& path, std::string& reason)
{
    return ShaderLibrary::Save(path, &reason);
}

std::shared_ptr<GlShader> ShaderLibraryPanel::AddEntry()
{
    return ShaderLibrary::Load("New Shader", "assets/shaders/DefaultShader.glsl");
}

void ShaderLibraryPanel::DrawShader(std::shared_ptr<GlShader> shader)
{
    DrawNameRow(shader->GetName(), [](const std::string& from, const std::string& to) { ShaderLibrary::Rename(from, to); });

    // Only "..." applies the path (a path typed and confirmed with Enter is
    // not); after a cancelled dialog it rebuilds the shader from its file as
    // it is now, which is how a fixed file is picked up.
    std::string path = shader->GetFilepath();
    if (EditorUI::PathInputRow("Path", &path, GlslFilter)) {
        shader->GetFilepath() = path;
        // Through the library, so that the rebuilt program gets the
        // brightness as every shader the library builds does.
        ShaderLibrary::Reload(shader);
    }

    if (shader->GetRendererID() == 0) {
        ImGui::NewLine();
        EditorUI::TextRow("Error", "Invalid shader!");
    }
    ImGui::NewLine();

    if (EditorUI::StyledButton("Remove Shader", ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Red)) {
        ShaderLibrary::Remove(shader->GetName());
        ClearSelection();
    }
}
