/*
 * Starts, restarts and stops the sounds of 2D and 3D sound components. Construct empties the
 * component's SoundHandle, asks SoundLibrary for a playable source and keeps the handle that
 * playing returns. Update releases the old sound and runs construct again, so a changed field
 * takes effect by a restart; destroy only releases.
 */
#include "Engine/library/SoundLibrary.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/AudioComponents.h"

namespace Engine {

using Component::Audio::Sound2DComponent;
using Component::Audio::Sound3DComponent;

namespace {

void Release(Audio::Sound& sound)
{
    // An empty handle is normal here: construct leaves one when there is no playable source.
    if (!sound)
        return;
    sound.Stop();
    sound.Drop();
}

} // namespace

void Scene::OnSound2DConstruct(Registry& registry, EntityId entity)
{
    auto& sound = registry.Get<Sound2DComponent>(entity);
    // A component copied from another carries that one's sound; it is not ours
    // to stop.
    sound.SoundHandle = {};
    const auto source = SoundLibrary::PlayableSource(sound.SoundSource);
    if (!source)
        return;
    sound.SoundHandle = source->Play2D(sound.Loop, false, true);
    if (sound.SoundHandle)
        sound.SoundHandle.SetVolume(sound.Volume);
}

void Scene::OnSound2DUpdate(Registry& registry, EntityId entity)
{
    // Must come before construct, which empties the handle without stopping its sound.
    Release(registry.Get<Sound2DComponent>(entity).SoundHandle);
    OnSound2DConstruct(registry, entity);
}

void Scene::OnSound2DDestroy(Registry& registry, EntityId entity)
{
    Release(registry.Get<Sound2DComponent>(entity).SoundHandle);
}

void Scene::OnSound3DConstruct(Registry& registry, EntityId entity)
{
    registry.Get<Sound3DComponent>(entity).SoundHandle = {};
    const auto source = SoundLibrary::PlayableSource(registry.Get<Sound3DComponent>(entity).SoundSource);
    if (!source)
        return;
    const glm::vec3 position = GetWorldPosition(registry, entity);
    // Fetched after GetWorldPosition, so no component reference is held across that call.
    auto& sound = registry.Get<Sound3DComponent>(entity);
    sound.SoundHandle = source->Play3D(position, sound.Loop, sound.Paused, true);
    if (sound.SoundHandle)
        sound.SoundHandle.SetVolume(sound.Volume);
}

void Scene::OnSound3DUpdate(Registry& registry, EntityId entity)
{
    // Restarts the sound at the entity's current world position.
    Release(registry.Get<Sound3DComponent>(entity).SoundHandle);
    OnSound3DConstruct(registry, entity);
}

void Scene::OnSound3DDestroy(Registry& registry, EntityId entity)
{
    Release(registry.Get<Sound3DComponent>(entity).SoundHandle);
}

} // namespace Engine
