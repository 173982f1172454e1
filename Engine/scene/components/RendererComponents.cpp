#include "Engine/scene/components/RendererComponents.h"

#include <cmath>

#include "Engine/core/Log.h"

namespace Engine::Component::Renderer {

void CameraComponent::RecalculateProjection()
{
    const float t = std::tan(FOV / 2.0f);
    const float a = AspectRatio;
    const float n = Near;
    const float f = Far;
    // An editor field at zero would fill the matrix with infinities and blank
    // the view; keep the last good projection instead.
    if (!std::isfinite(t) || a * t == 0.0f || f == n || !std::isfinite(a) || !std::isfinite(f - n)) {
        ENGINE_WARN("Camera projection left unchanged: FOV {0}, aspect ratio {1}, near {2}, far {3}", FOV, a, n, f);
        return;
    }
    Projection = glm::mat4(0.0f);
    Projection[0][0] = 1.0f / (a * t);
    Projection[1][1] = 1.0f / t;
    Projection[2][2] = -(f + n) / (f - n);
    Projection[2][3] = -1.0f;
    Projection[3][2] = -(2.0f * f * n) / (f - n);
}

} // namespace Engine::Component::Renderer
