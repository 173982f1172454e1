#include "scripts/PointLightFlickerScript.h"

#include <algorithm>
#include <random>

#include "Engine/scene/Components.h"
#include "components/GameComponents.h"

namespace {

// One distribution for every flickering light of the process, on a generator
// of its own seeded at the first draw.
float DrawFlicker()
{
    static std::mt19937 generator{std::random_device{}()};
    static std::normal_distribution<float> distribution(-0.5f, 0.5f);
    return distribution(generator);
}

} // namespace

void PointLightFlickerScript::OnUpdate(float timeStep)
{
    auto* light = m_Entity.TryGetComponent<Engine::Component::Renderer::PointLightComponent>();
    auto* flicker = m_Entity.TryGetComponent<PointLightFlickerComponent>();
    if (!light || !flicker)
        return;
    if (flicker->TimeLeft <= 0.0f) {
        light->Color = flicker->Color;
        flicker->TimeLeft = DrawFlicker() * flicker->DurationVariation + flicker->Duration;
        const float target = DrawFlicker() * flicker->IntensityVariation + flicker->Intensity;
        // A period of no length ends at once; its ramp would divide by zero.
        flicker->IntensityDelta =
            flicker->TimeLeft > 0.0f ? flicker->Color * (target - 1.0f) / flicker->TimeLeft : glm::vec3(0.0f);
        return;
    }
    // A period shorter than the step ramps only for the time it has left, so
    // the colour does not flash past its target.
    const float ramp = std::min(timeStep, flicker->TimeLeft);
    light->Color += ramp * flicker->IntensityDelta;
    flicker->TimeLeft -= timeStep;
}
