// The scene file reader as the game has it: every engine component's handler
// making its physics, particle and sound objects, and the game's own blocks
// read through the game's hooks (heroes, monsters, items, flickering lights,
// footsteps, each with its script). The scene read is written back (the
// writer must cope with whatever the reader accepted).
#include <memory>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "FuzzSupport.h"
#include "scenefile/GameSceneHooks.h"

namespace {

std::shared_ptr<Engine::Scene>& TheScene()
{
    static std::shared_ptr<Engine::Scene> scene;
    return scene;
}

// One scene serves every input: emptied between them (identifiers given
// back, as a scene that ends gives them), not rebuilt with its physics world.
void Empty(Engine::Scene& scene)
{
    Engine::Registry& registry = scene.GetRegistry();
    for (int round = 0; round < 8 && registry.Alive() > 0; ++round) {
        for (Engine::EntityId entity : registry.Entities()) {
            if (const auto* id = registry.TryGet<Engine::Component::Core::Identifier>(entity))
                Engine::IdentifierPool::Release(id->ID);
            registry.Destroy(entity);
        }
    }
    scene.SetMainCamera(Engine::NullEntity);
    scene.SetSpectating(false);
    scene.SetAccumulator(0.0f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    Fuzz::StartGl();
    Engine::PhysicsAPI::Init();
    Engine::ParticleSystem::Init();
    Texture2DLibrary::Init();
    ShaderLibrary::Init();
    MaterialLibrary::Init();
    MeshLibrary::Init();
    SoundLibrary::Init();
    InstallGameSceneHooks();
    TheScene() = std::make_shared<Engine::Scene>(Engine::SceneContext{320, 200, {}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::Scene& scene = *TheScene();
    Engine::SceneSerializer serializer(TheScene());
    serializer.Deserialize(Fuzz::WriteInput(data, size, ".scene"));
    serializer.SerializeToText();
    Empty(scene);
    return 0;
}
