/*
 * Reopens a closed window by spotting a gap in ImGui's frame count.
 */
#include "Engine/editor/WindowOpenFlag.h"

#include <imgui.h>

bool WindowOpenFlag::Update()
{
    const int frame = ImGui::GetFrameCount();
    if (m_LastFrame >= 0 && frame > m_LastFrame + 1)
        m_Open = true;
    m_LastFrame = frame;
    return m_Open;
}
