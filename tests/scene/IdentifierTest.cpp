/*
 * Checks that identifiers are unique and never zero, and that created entities carry the standard
 * components. The pool is reached through static functions, so an identifier taken in one test
 * stays taken in the next; the fixed values here therefore differ from test to test.
 */
#include <set>

#include <gtest/gtest.h>

#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/IdentifierPool.h"

using namespace Engine;
using namespace Engine::Component::Core;

TEST(IdentifierPool, RegisterGivesTheWantedIdentifierOnlyOnce)
{
    const std::uint32_t wanted = 0xC0FFEE01u;
    const std::uint32_t issued = IdentifierPool::New();
    struct Case {
        const char* Name;
        std::uint32_t Wanted;
        bool Kept;
    };
    // The order matters: the second case is refused because the first has just taken the same
    // value.
    const Case cases[] = {
        {"free identifier", wanted, true},
        {"the same again", wanted, false},
        {"zero is never handed out", 0u, false},
        {"an issued identifier", issued, false},
        {"the largest value", 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases) {
        const std::uint32_t got = IdentifierPool::Register(c.Wanted);
        EXPECT_NE(got, 0u) << c.Name;
        // When the wanted value is not granted, Register gives another usable identifier instead
        // of failing.
        EXPECT_EQ(got == c.Wanted, c.Kept) << c.Name;
        EXPECT_TRUE(IdentifierPool::IsUsed(got)) << c.Name;
    }

    // A set drops duplicates, so a size of 1000 proves that no identifier came twice.
    std::set<std::uint32_t> fresh;
    for (int i = 0; i < 1000; ++i)
        fresh.insert(IdentifierPool::New());
    EXPECT_EQ(fresh.size(), 1000u);
    EXPECT_FALSE(fresh.contains(0u));
}

TEST(CreateEntity, StandardComponentsAndNames)
{
    Registry registry;
    struct Case {
        std::string Name;
        std::string Tag;
    };
    // Only an empty name is replaced by "Entity"; a single space is kept as it is.
    const Case cases[] = {{"", "Entity"}, {"Hero", "Hero"}, {" ", " "}};
    for (const Case& c : cases) {
        const EntityId e = CreateEntity(registry, c.Name);
        EXPECT_EQ(registry.Get<TagComponent>(e).Tag, c.Tag);
        EXPECT_NE(registry.Get<Identifier>(e).ID, 0u);
        const auto& t = registry.Get<TransformComponent>(e);
        EXPECT_EQ(t.Translation, glm::vec3(0.0f));
        EXPECT_EQ(t.Rotation, glm::vec3(0.0f));
        EXPECT_EQ(t.Scale, glm::vec3(1.0f));
    }

    const Entity withId = CreateEntityWithID(registry, "Saved", 0x5EED0001u);
    EXPECT_EQ(withId.GetID(), 0x5EED0001u);
    EXPECT_EQ(withId.GetRegistry(), &registry);
    // A second load of the same file finds its identifiers taken.
    const Entity again = CreateEntityWithID(registry, "Saved", 0x5EED0001u);
    EXPECT_NE(again.GetID(), 0x5EED0001u);
    EXPECT_NE(again.GetID(), 0u);
    // Passing 0 asks for a generated identifier.
    EXPECT_NE(CreateEntityWithID(registry, "", 0).GetID(), 0u);
}
