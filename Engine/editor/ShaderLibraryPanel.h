#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/editor/LibraryPanel.h"
#include "Engine/renderer/opengl/GlShader.h"

// The windows "Shader Library" and "Shader": the shader library's entries,
// and the name and GLSL file of the selected shader, which "..." rebuilds
// (materials bind the rebuilt program at their next draw). A shader whose
// last build failed says so.
class ShaderLibraryPanel : public LibraryPanel<Engine::OpenGL::GlShader> {
public:
    static constexpr const char* LibraryPath = "assets/ShaderLibrary.yaml";

    ShaderLibraryPanel();

    void DrawShader(std::shared_ptr<Engine::OpenGL::GlShader> shader);

private:
    std::vector<std::shared_ptr<Engine::OpenGL::GlShader>> GetEntries() const override;
    const std::string& GetName(const Engine::OpenGL::GlShader& shader) const override;
    bool Save(const std::string& path, std::string& reason) override;
    std::shared_ptr<Engine::OpenGL::GlShader> AddEntry() override;
    void DrawEditor(std::shared_ptr<Engine::OpenGL::GlShader> shader) override { DrawShader(std::move(shader)); }
};
