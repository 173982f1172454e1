#pragma once

// A window of the left column whose content the user has just chosen (a
// library editor by an entry of its list, the inspector by an entity of the
// tree) comes to the front, open, in the frame of the choice and in the next
// one: ImGui brings the window that was clicked (the list, the hierarchy) to
// the front at the end of the frame of the click, over the window chosen in it.
class ChosenWindow {
public:
    // The user chose what the window shows in this frame.
    void Choose() { m_FramesInFront = 2; }

    // Whether the window is brought to the front in this frame: call it once
    // a frame, before the window's Begin.
    bool InFrontThisFrame()
    {
        if (m_FramesInFront == 0)
            return false;
        --m_FramesInFront;
        return true;
    }

private:
    int m_FramesInFront = 0;
};
