#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/editor/LibraryPanel.h"
#include "Engine/renderer/opengl/GlTexture2D.h"

// The windows "Texture Library (2D)" and "Texture": the 2-D texture library's
// entries (image textures and the framebuffers' attachments, in the library's
// own order) and an inspector of the selected texture with a preview; an
// attachment stays selected, and shown at its current size, when a resize
// replaces it. An image
// texture's name, image path and sampling parameters are edited there, each
// change reloading it; an attachment's values are only shown.
class Texture2DLibraryPanel : public LibraryPanel<Engine::OpenGL::GlTexture2D> {
public:
    static constexpr const char* LibraryPath = "assets/Texture2DLibrary.yaml";

    Texture2DLibraryPanel();

    void DrawTexture(std::shared_ptr<Engine::OpenGL::GlTexture2D> texture);

private:
    std::vector<std::shared_ptr<Engine::OpenGL::GlTexture2D>> GetEntries() const override;
    const std::string& GetName(const Engine::OpenGL::GlTexture2D& texture) const override;
    bool Save(const std::string& path, std::string& reason) override;
    std::shared_ptr<Engine::OpenGL::GlTexture2D> AddEntry() override;
    void DrawEditor(std::shared_ptr<Engine::OpenGL::GlTexture2D> texture) override { DrawTexture(std::move(texture)); }
    // A framebuffer's attachment is replaced in the library on every resize:
    // the selection follows it to the new texture of the same name.
    std::shared_ptr<Engine::OpenGL::GlTexture2D>
    HeldNow(std::shared_ptr<Engine::OpenGL::GlTexture2D> selection) const override;
};
