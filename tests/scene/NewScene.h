#pragma once

#include <memory>

#include "Engine/scene/Scene.h"

namespace SceneTests {

// An empty 1280 x 720 scene, without a window or any of the systems a game
// starts: what a reader or a writer of scene files is tried on.
inline std::shared_ptr<Engine::Scene> NewScene()
{
    return std::make_shared<Engine::Scene>(Engine::SceneContext{1280, 720, {}});
}

} // namespace SceneTests
