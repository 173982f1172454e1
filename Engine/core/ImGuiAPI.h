#pragma once

struct ImFont;

namespace Engine {

// Glue between the application and Dear ImGui with its GLFW and OpenGL 3
// backends. Begin and End run every frame; the layers draw in between only
// while the editor is shown.
class ImGuiAPI {
public:
    static void Init();
    static void Begin();
    static void End();
    static void Shutdown();

    static void ApplyEditorColors();
    // Keyboard navigation, the three fonts and the editor's style, on the
    // current context. Init calls it; tests build the same context without a
    // window or backends.
    static void ConfigureContext();

    // Font indices in the atlas.
    static constexpr int RegularFont = 0;
    static constexpr int BoldFont = 1;
    static constexpr int HeadingFont = 2;

    static ImFont* GetFont(int index);
};

} // namespace Engine
