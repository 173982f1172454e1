#pragma once

// The flag an editor window hands ImGui for its close button. Closing hides
// the window only until the editor is next shown (F4): nothing in the editor
// offers to open it again, and a window closed by mistake must not be gone for
// the rest of the run.
class WindowOpenFlag {
public:
    // Call once at the start of every draw of the window; returns whether it is
    // to be drawn. A draw that follows a frame without one (the editor was
    // hidden) opens the window again.
    bool Update();

    bool* Get() { return &m_Open; }
    bool IsOpen() const { return m_Open; }

private:
    bool m_Open = true;
    int m_LastFrame = -1;
};
