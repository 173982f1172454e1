#pragma once

#include "Engine/editor/WindowOpenFlag.h"

// The window "Renderer": tone mapping, bloom, gamma correction and exposure of
// the 3-D renderer's settings, written in place so the next composite uses
// them.
class RendererPanel {
public:
    // Call once per interface frame while the editor is shown.
    void OnImGuiDraw();

    bool IsOpen() const { return m_Open.IsOpen(); }

private:
    WindowOpenFlag m_Open;
};
