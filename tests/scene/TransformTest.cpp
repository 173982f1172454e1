/*
 * Checks how entity transforms become matrices and world placements, how Euler angles come back
 * from quaternions, and how a camera rebuilds its projection. The scene tests link entities with
 * Add in a fresh Registry and look at two world forms: the matrix product from GetWorldMatrix, and
 * the TransformComponent from GetWorldTransform, which sums angles and multiplies scales. The Near
 * overloads allow for rounding; EXPECT_EQ on vectors and matrices demands exact values.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/core/EulerAngles.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/RendererComponents.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Component::Core;

namespace {

constexpr float Pi = 3.14159265358979f;

bool Near(const glm::mat4& a, const glm::mat4& b, float eps = 1e-5f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps)
                return false;
    return true;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)));
}

// A null parent adds no ParentComponent at all, so a test that wants a component holding null, or
// a link back to the entity itself, must emplace it separately.
EntityId Add(Registry& registry, const TransformComponent& t, EntityId parent = NullEntity)
{
    const EntityId e = registry.Create();
    registry.Emplace<TransformComponent>(e, t);
    if (!IsNull(parent))
        registry.Emplace<ParentComponent>(e, parent);
    return e;
}

} // namespace

TEST(Transform, LocalMatrixMatchesQuaternionComposition)
{
    const TransformComponent t{{1, -2, 3}, {0.3f, -1.1f, 2.0f}, {2, 0.5f, 3}};
    const glm::mat4 expected = glm::translate(glm::mat4(1.0f), t.Translation) * glm::mat4_cast(glm::quat(t.Rotation))
                               * glm::scale(glm::mat4(1.0f), t.Scale);
    EXPECT_TRUE(Near(GetTransformMatrix(t), expected));
    // About x first, then y, then z.
    const glm::mat4 rx = glm::rotate(glm::mat4(1.0f), t.Rotation.x, {1, 0, 0});
    const glm::mat4 ry = glm::rotate(glm::mat4(1.0f), t.Rotation.y, {0, 1, 0});
    const glm::mat4 rz = glm::rotate(glm::mat4(1.0f), t.Rotation.z, {0, 0, 1});
    // With no offset and unit scale only the rotation is left; the rightmost factor acts first on
    // a column vector, hence rx at the end.
    EXPECT_TRUE(Near(GetTransformMatrix({{}, t.Rotation, {1, 1, 1}}), rz * ry * rx));
}

TEST(Transform, WorldFormsAgreeAndDiffer)
{
    struct Case {
        const char* Name;
        TransformComponent Parent, Child;
        // True when the matrix rebuilt from the summed angles and multiplied scales equals the
        // product of the two matrices.
        bool FormsAgree;
        glm::vec3 WorldPosition;
    };
    // In the second case the child lands at 1 + 2 * 1, 1 + 2 * 2 and 1 + 2 * 3, so (3, 5, 7). With
    // turns about x and y the product is Rx * Ry while the summed angles give Ry * Rx, so the
    // forms part. An uneven parent scale stretches after the child's turn in the product, but
    // before it in the rebuilt matrix.
    const Case cases[] = {
        {"parent turned about y (x goes to -z)", {{0, 0, 5}, {0, Pi / 2, 0}, {1, 1, 1}}, {{1, 0, 0}, {0, 0.25f, 0}, {1, 1, 1}},
         true, {0, 0, 4}},
        {"uniform parent scale doubles the offset", {{1, 1, 1}, {}, {2, 2, 2}}, {{1, 2, 3}, {0, 0, 0.5f}, {1, 3, 1}},
         true, {3, 5, 7}},
        {"both turned about z", {{0, 0, 0}, {0, 0, 0.4f}, {3, 3, 3}}, {{1, 0, 0}, {0, 0, 0.7f}, {1, 1, 2}},
         true, {3 * std::cos(0.4f), 3 * std::sin(0.4f), 0}},
        {"turns about different axes", {{0, 0, 0}, {Pi / 2, 0, 0}, {1, 1, 1}}, {{0, 1, 0}, {0, Pi / 2, 0}, {1, 1, 1}},
         false, {0, 0, 1}},
        {"uneven parent scale under a turned child", {{0, 0, 0}, {}, {2, 1, 1}}, {{1, 0, 0}, {0, 0, Pi / 4}, {1, 1, 1}},
         false, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Registry registry;
        const EntityId parent = Add(registry, c.Parent);
        const EntityId child = Add(registry, c.Child, parent);

        const TransformComponent world = GetWorldTransform(registry, child);
        const glm::mat4 matrix = GetWorldMatrix(registry, child);
        EXPECT_TRUE(Near(matrix, GetTransformMatrix(c.Parent) * GetTransformMatrix(c.Child))) << c.Name;
        EXPECT_TRUE(Near(GetWorldPosition(registry, child), c.WorldPosition)) << c.Name;
        // The translation is placed by the parent in both forms.
        EXPECT_TRUE(Near(world.Translation, c.WorldPosition)) << c.Name;
        EXPECT_TRUE(Near(world.Rotation, c.Parent.Rotation + c.Child.Rotation)) << c.Name;
        EXPECT_TRUE(Near(world.Scale, c.Parent.Scale * c.Child.Scale)) << c.Name;
        // Tested both ways: a case marked false fails if the forms come within 1e-4 of each other.
        EXPECT_EQ(Near(GetTransformMatrix(world), matrix, 1e-4f), c.FormsAgree) << c.Name;
    }
}

TEST(Transform, ChainsEndAtMissingDeadNullOrRepeatedParents)
{
    const TransformComponent local{{1, 2, 3}, {0.1f, 0.2f, 0.3f}, {1, 1, 2}};
    struct Case {
        const char* Name;
        std::function<EntityId(Registry&)> Build; // returns the entity to look at
    };
    const Case cases[] = {
        {"no parent", [&](Registry& r) { return Add(r, local); }},
        {"null parent", [&](Registry& r) { return Add(r, local, NullEntity); }},
        {"parent component holding null",
         [&](Registry& r) {
             const EntityId e = Add(r, local);
             r.Emplace<ParentComponent>(e);
             return e;
         }},
        {"destroyed parent",
         [&](Registry& r) {
             // The offset of 9 and scale of 5 would show up in the result if the destroyed parent
             // still counted.
             const EntityId p = Add(r, {{9, 9, 9}, {}, {5, 5, 5}});
             const EntityId e = Add(r, local, p);
             r.Destroy(p);
             return e;
         }},
        {"self-parent",
         [&](Registry& r) {
             const EntityId e = Add(r, local);
             r.Emplace<ParentComponent>(e, e);
             return e;
         }},
    };
    for (const Case& c : cases) {
        Registry registry;
        const EntityId e = c.Build(registry);
        EXPECT_TRUE(Near(GetWorldMatrix(registry, e), GetTransformMatrix(local))) << c.Name;
        const TransformComponent world = GetWorldTransform(registry, e);
        // Compared exactly: with no ancestor to combine with, the local values must come through
        // without rounding.
        EXPECT_EQ(world.Translation, local.Translation) << c.Name;
        EXPECT_EQ(world.Rotation, local.Rotation) << c.Name;
        EXPECT_EQ(world.Scale, local.Scale) << c.Name;
    }

    // A two-entity cycle: each sees the other as its only ancestor.
    Registry registry;
    TestSupport::LogCapture log;
    const EntityId a = Add(registry, {{1, 0, 0}, {}, {1, 1, 1}});
    const EntityId b = Add(registry, {{0, 1, 0}, {}, {1, 1, 1}}, a);
    registry.Emplace<ParentComponent>(a, b);
    // Each entity counts once: (1, 0, 0) plus (0, 1, 0). Going round the loop again would add a
    // twice and give (2, 1, 0).
    EXPECT_TRUE(Near(GetWorldPosition(registry, a), {1, 1, 0}));
    EXPECT_TRUE(Near(GetWorldTransform(registry, b).Translation, {1, 1, 0}));
    EXPECT_GT(log.Count("loops back"), 0);
}

TEST(Transform, MissingTransformsContributeIdentity)
{
    Registry registry;
    const EntityId grandparent = Add(registry, {{0, 0, 10}, {}, {1, 1, 1}});
    const EntityId parent = registry.Create(); // no transform
    registry.Emplace<ParentComponent>(parent, grandparent);
    const EntityId child = Add(registry, {{1, 0, 0}, {}, {1, 1, 1}}, parent);
    // The parent without a transform adds nothing but does not cut the chain: x comes from the
    // child, z from the grandparent.
    EXPECT_TRUE(Near(GetWorldPosition(registry, child), {1, 0, 10}));
    EXPECT_TRUE(Near(GetWorldTransform(registry, child).Translation, {1, 0, 10}));
    EXPECT_TRUE(Near(GetWorldPosition(registry, parent), {0, 0, 10}));
}

TEST(Transform, UnparentKeepsTheWorldTransform)
{
    Registry registry;
    int updates = 0;
    // Connected before the entities are added, so the final count of 1 also shows that Emplace
    // raises no update.
    registry.OnUpdate<TransformComponent>().Connect([&](Registry&, EntityId) { ++updates; });
    const EntityId parent = Add(registry, {{0, 0, 5}, {0, Pi / 2, 0}, {2, 2, 2}});
    const EntityId child = Add(registry, {{1, 0, 0}, {0.1f, 0, 0}, {1, 1, 1}}, parent);
    const TransformComponent before = GetWorldTransform(registry, child);

    Unparent(registry, child);
    EXPECT_FALSE(registry.Has<ParentComponent>(child));
    const TransformComponent& after = registry.Get<TransformComponent>(child);
    EXPECT_EQ(after.Translation, before.Translation);
    EXPECT_EQ(after.Rotation, before.Rotation);
    EXPECT_EQ(after.Scale, before.Scale);
    // The child's offset is doubled to (2, 0, 0), turned about y to (0, 0, -2), then moved by 5
    // along z.
    EXPECT_TRUE(Near(after.Translation, {0, 0, 3}));
    EXPECT_EQ(updates, 1);

    Unparent(registry, child); // no parent any more: nothing happens
    Unparent(registry, NullEntity);
    EXPECT_EQ(updates, 1);
}

TEST(QuatToEuler, RoundTripAndClamp)
{
    EXPECT_EQ(Math::QuatToEuler(0, 0, 0, 1), glm::vec3(0.0f));
    // This is both the sine and the cosine of pi/4, half the angle, so (0, h, 0, h) turns by pi/2
    // about y.
    const float h = std::sqrt(0.5f);
    // asin is steep near 1: a float half-turn quaternion lands within 1e-3.
    EXPECT_TRUE(Near(Math::QuatToEuler(0, h, 0, h), {0, Pi / 2, 0}, 1e-3f));

    // The middle angles stay within pi/2 either way, the range asin returns; a larger one would
    // come back as a different triple for the same rotation.
    const glm::vec3 angles[] = {{0.3f, -1.1f, 2.0f}, {-2.5f, 0.7f, -0.2f}, {1.0f, 1.5f, 0.0f}, {0, 0, -3.0f}};
    for (const glm::vec3& euler : angles) {
        const glm::quat q(euler);
        EXPECT_TRUE(Near(Math::QuatToEuler(q.x, q.y, q.z, q.w), euler, 1e-4f)) << euler.x << " " << euler.y;
    }

    // A slightly long quaternion pushes the sine past 1; the angle is held at
    // pi/2 (as a float) with the sign of the sine.
    const float longHalf = 0.7072f;
    // 2 * 0.7072 * 0.7072 is about 1.00026, and asin of that is not a number unless it is clamped
    // first.
    EXPECT_EQ(Math::QuatToEuler(0, longHalf, 0, longHalf).y, 1.5707964f);
    EXPECT_EQ(Math::QuatToEuler(0, -longHalf, 0, longHalf).y, -1.5707964f);
}

TEST(CameraProjection, ValuesAndOddInput)
{
    using Component::Renderer::CameraComponent;
    CameraComponent camera;
    EXPECT_EQ(camera.Projection, glm::mat4(1.0f));
    EXPECT_EQ(camera.FOV, 0.7853982f);
    camera.RecalculateProjection();
    // This is 1 / tan(FOV / 2) for a FOV of pi/4; [0][0] is the same divided by the aspect ratio,
    // so equal values mean a default ratio of 1.
    EXPECT_NEAR(camera.Projection[1][1], 2.4142135f, 1e-5f);
    EXPECT_NEAR(camera.Projection[0][0], 2.4142135f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.Projection[2][3], -1.0f);
    EXPECT_FLOAT_EQ(camera.Projection[3][3], 0.0f);

    camera.AspectRatio = 1280.0f / 720.0f;
    camera.RecalculateProjection();
    EXPECT_TRUE(Near(camera.Projection, glm::perspective(camera.FOV, camera.AspectRatio, camera.Near, camera.Far)));

    const glm::mat4 good = camera.Projection;
    TestSupport::LogCapture log;
    // Equal near and far planes would make the depth terms divide by zero.
    camera.Far = camera.Near;
    camera.RecalculateProjection();
    // Far is made usable again, so that the second refusal is due to the zero aspect ratio alone.
    camera.Far = 1000.0f;
    camera.AspectRatio = 0.0f;
    camera.RecalculateProjection();
    EXPECT_EQ(camera.Projection, good);
    EXPECT_GT(log.Count("projection left unchanged"), 0);
}
