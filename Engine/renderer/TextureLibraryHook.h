#pragma once

#include <memory>
#include <string>

namespace Engine {

namespace OpenGL {
class GlTexture2D;
}

// Where framebuffers register their attachment textures by name. The OpenGL
// wrappers (Engine/renderer/opengl) do not depend on the asset libraries: the
// 2-D texture library connects its Add and Remove here. The renderers above
// them do use the libraries (Renderer, ShadowMap, Skybox and Material look up
// meshes, materials, shaders and textures by name); only the framebuffers go
// through this hook. Framebuffers are made by Renderer::Init, before the
// libraries start, so the library must connect before that (from a static
// initialiser of its own source file, or first thing at start-up). Until
// something is connected, registrations go nowhere.
class TextureLibraryHook {
public:
    using AddFunction = void (*)(const std::shared_ptr<OpenGL::GlTexture2D>& texture);
    using RemoveFunction = void (*)(const std::string& name);

    // Either may be null to disconnect.
    static void Connect(AddFunction add, RemoveFunction remove);

    // Stores the texture under its own name, replacing an entry of that name.
    static void Add(const std::shared_ptr<OpenGL::GlTexture2D>& texture);
    static void Remove(const std::string& name);
};

} // namespace Engine
