// The registry's hot paths at 100,000 entities: creating them with components,
// walking views of two and three types with an excluded type, and destroying
// them all.
#include <benchmark/benchmark.h>

#include <vector>

#include "Engine/scene/Registry.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/RendererComponents.h"

using namespace Engine;
using Component::Core::TransformComponent;
using Component::Core::Unserializable;
using Component::Renderer::MaterialComponent;
using Component::Renderer::MeshComponent;
using Component::Renderer::ShadowComponent;

namespace {

constexpr int EntityCount = 100000;

// Every entity has a transform; half have a mesh, a third a material, a tenth
// are excluded from the views.
void Populate(Registry& registry, std::vector<EntityId>& entities)
{
    // CreateEntities and DestroyEntities pass the same vector on every iteration; clearing keeps
    // its capacity, so the reserve allocates on the first pass only.
    entities.clear();
    entities.reserve(EntityCount);
    for (int i = 0; i < EntityCount; ++i) {
        const EntityId entity = registry.Create();
        registry.Emplace<TransformComponent>(entity);
        if (i % 2 == 0)
            registry.Emplace<MeshComponent>(entity, "Cube");
        if (i % 3 == 0)
            registry.Emplace<MaterialComponent>(entity, "DefaultMaterial");
        // Multiples of 10 are even, so each of these 10,000 entities also has a mesh.
        if (i % 10 == 0)
            registry.Emplace<Unserializable>(entity);
        entities.push_back(entity);
    }
}

// The registry is built and torn down inside the timed loop, so its destructor counts towards the
// time as well as the creation.
void CreateEntities(benchmark::State& state)
{
    std::vector<EntityId> entities;
    for (auto _ : state) {
        Registry registry;
        Populate(registry, entities);
        benchmark::DoNotOptimize(entities.data());
    }
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

void ViewOfTwoWithExclusion(benchmark::State& state)
{
    Registry registry;
    std::vector<EntityId> entities;
    Populate(registry, entities);
    for (auto _ : state) {
        float sum = 0.0f;
        // Of the 50,000 entities with a mesh, the 10,000 tagged ones drop out, which leaves 40,000
        // visits.
        registry.ViewOf<TransformComponent, MeshComponent>(Exclude<Unserializable>)
            .Each([&](TransformComponent& transform, MeshComponent&) { sum += transform.Translation.x + 1.0f; });
        benchmark::DoNotOptimize(sum);
    }
    // Counts the entities in the registry, not the 40,000 visited, so the rate is not a cost per
    // visit.
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

void ViewOfThreeWithExclusion(benchmark::State& state)
{
    Registry registry;
    std::vector<EntityId> entities;
    Populate(registry, entities);
    for (auto _ : state) {
        float sum = 0.0f;
        // No entity here has a shadow, so the exclusion removes nothing: the view visits the
        // multiples of 6, which are 16,667 entities, tagged ones included.
        registry.ViewOf<TransformComponent, MeshComponent, MaterialComponent>(Exclude<ShadowComponent>)
            .Each([&](TransformComponent& transform, MeshComponent&, MaterialComponent&) {
                sum += transform.Scale.y;
            });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

// Destroys the entities one by one in the order of their creation.
void DestroyEntities(benchmark::State& state)
{
    std::vector<EntityId> entities;
    for (auto _ : state) {
        // Filling the registry is kept out of the time. Its destructor runs after timing has
        // resumed, so it is counted, but by then the entities have been destroyed.
        state.PauseTiming();
        Registry registry;
        Populate(registry, entities);
        state.ResumeTiming();
        for (EntityId entity : entities)
            registry.Destroy(entity);
        benchmark::DoNotOptimize(registry.Alive());
    }
    state.SetItemsProcessed(state.iterations() * EntityCount);
}

} // namespace

BENCHMARK(CreateEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewOfTwoWithExclusion)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewOfThreeWithExclusion)->Unit(benchmark::kMillisecond);
BENCHMARK(DestroyEntities)->Unit(benchmark::kMillisecond);
