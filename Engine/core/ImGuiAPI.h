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

    // Font indices in the atlas.
    static constexpr int RegularFont = 0;
    static constexpr int BoldFont = 1;
    static constexpr int HeadingFont = 2;

    static ImFont* GetFont(int index);
};

} // namespace Engine
