/*
 * Makes a camera with its origin at the window's centre and one unit to a pixel.
 */
#include "overlays/OverlayCamera.h"

Engine::RenderCamera MakeOverlayCamera(float windowWidth, float windowHeight)
{
    Engine::RenderCamera camera;
    // At width 1280, x = 640 maps to 1. Neither size may be 0, as both are divisors.
    camera.Projection = glm::mat4(glm::vec4(2.0f / windowWidth, 0.0f, 0.0f, 0.0f),
                                  glm::vec4(0.0f, 2.0f / windowHeight, 0.0f, 0.0f),
                                  glm::vec4(0.0f, 0.0f, 0.1f, 0.0f),
                                  glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    camera.Transform = glm::mat4(1.0f);
    return camera;
}
