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
    // Reads the interface's settings file into the context, once: the
    // application calls it before it sums up the start-up report, so that
    // the report sees the file, and Begin calls it before the first frame
    // when nothing did.
    static void ReadSettings();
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

    // What the interface's last frame left on the screen, for telling the
    // editor's input from the game's at the moment an event arrives (ImGui's
    // own want-capture flags are a frame old by then): whether the window's
    // pointer is over one of the interface's windows or one of its lists is
    // open. False while the cursor is captured: the hidden pointer is the
    // game's, and the interface does not see it either.
    static bool WantsPointer();
    // The same for a point in window coordinates, on the current context.
    static bool WantsPointerAt(float x, float y);
    // Whether one of the interface's text fields takes typed text.
    static bool TakesText();
};

} // namespace Engine
