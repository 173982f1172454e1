#pragma once

#include "Engine/renderer/RenderTypes.h"

// The camera of the 2-D overlays (HUD and menu): one unit to a pixel, the
// origin in the middle of the window, x to the right and y upward, so that a
// sprite's scale is its size in pixels and its translation its centre.
// Depth z lands at 0.1 z in clip space: larger z lies farther back.
Engine::RenderCamera MakeOverlayCamera(float windowWidth, float windowHeight);
