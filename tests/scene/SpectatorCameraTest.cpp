/*
 * Checks SpectatorCamera as an orbit camera, through its public fields after events and updates.
 * Scrolling changes Distance, held keys move FocalPoint, a left drag changes Rotation, and
 * OnUpdate turns these into Transform. The tests that call OnUpdate first create a ScriptedInput,
 * which plays the keyboard and mouse; scroll and viewport size reach the camera directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/scene/SpectatorCamera.h"
#include "support/ScriptedInput.h"

using namespace Engine;

namespace {

// glm matrices are column-major, so the fourth column holds the translation.
glm::vec3 Position(const glm::mat4& transform)
{
    return glm::vec3(transform[3]);
}

// The camera looks along its local -Z.
glm::vec3 Forward(const glm::mat4& transform)
{
    return -glm::vec3(transform[2]);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST(SpectatorCamera, StartsAtIdentityAndOrbitsTheOriginFromTenUnits)
{
    TestSupport::ScriptedInput input;
    SpectatorCamera camera;
    EXPECT_EQ(camera.Transform, glm::mat4(1.0f));
    EXPECT_EQ(camera.Projection, glm::perspective(0.7853982f, 1.0f, 0.01f, 1000.0f));

    // Transform stays the identity until the first update, which places the camera 10 units back
    // along +Z from the focal point at the origin.
    camera.OnUpdate(1.0f / 60.0f);
    ExpectNear(Position(camera.Transform), {0.0f, 0.0f, 10.0f});
    ExpectNear(Forward(camera.Transform), {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(camera.GetCamera().Projection, camera.Projection);
    EXPECT_EQ(camera.GetCamera().Transform, camera.Transform);
}

TEST(SpectatorCamera, ScrollZoomsWithinItsLimitsAndOnlyScrollIsHandled)
{
    struct Row {
        float scroll;
        float distance;
    };
    // Distance starts at 10 and loses one unit per scroll unit, held within 1 to 25: 10 - 20 gives
    // 1, 10 + 20 gives 25, 10 - 2 gives 8 and 10 + 1.5 gives 11.5.
    for (const Row& row : {Row{20.0f, 1.0f}, Row{-20.0f, 25.0f}, Row{2.0f, 8.0f}, Row{-1.5f, 11.5f}}) {
        SCOPED_TRACE(row.scroll);
        SpectatorCamera camera;
        MouseScrolledEvent scroll(0.0f, row.scroll);
        camera.OnEvent(scroll);
        EXPECT_EQ(camera.Distance, row.distance);
        EXPECT_TRUE(scroll.Handled);
    }

    SpectatorCamera camera;
    KeyPressedEvent key(Key::W, false);
    MouseMovedEvent moved(100.0f, 0.0f);
    camera.OnEvent(key);
    camera.OnEvent(moved);
    EXPECT_FALSE(key.Handled);
    EXPECT_FALSE(moved.Handled);
    EXPECT_EQ(camera.Distance, 10.0f);
}

TEST(SpectatorCamera, KeysMoveTheFocalPointAlongTheYawOnly)
{
    struct Row {
        const char* name;
        int key;
        glm::vec3 rotation;
        glm::vec3 moved; // after one second
    };
    const float halfPi = 1.5707964f;
    // The speed is 7 units per second. A yaw of pi/2 turns forward from -Z to -X and right from +X
    // to -Z; pitch must neither tilt nor shorten the movement.
    const Row rows[] = {
        {"W at yaw 0", Key::W, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -7.0f}},
        {"W at yaw pi/2", Key::W, {0.0f, halfPi, 0.0f}, {-7.0f, 0.0f, 0.0f}},
        {"D at yaw pi/2", Key::D, {0.0f, halfPi, 0.0f}, {0.0f, 0.0f, -7.0f}},
        {"S pitched down", Key::S, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 7.0f}},
        {"Page Up pitched and turned", Key::PageUp, {0.8f, 2.0f, 0.0f}, {0.0f, 7.0f, 0.0f}},
        {"Page Down", Key::PageDown, {0.0f, 0.0f, 0.0f}, {0.0f, -7.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSupport::ScriptedInput input;
        input.Press(row.key);
        SpectatorCamera camera;
        camera.Rotation = row.rotation;
        // Four updates of 0.25 s make up the one second, so the step has to scale with the frame
        // time.
        for (int i = 0; i < 4; ++i)
            camera.OnUpdate(0.25f);
        ExpectNear(camera.FocalPoint, row.moved);
        EXPECT_EQ(camera.Rotation, row.rotation);
    }
}

TEST(SpectatorCamera, DragTurnsFasterWhenFartherAndClampsThePitch)
{
    TestSupport::ScriptedInput input;
    SpectatorCamera camera;
    // This update takes in the starting cursor position, from which the drag is measured. A frame
    // time of 0 shows that turning does not depend on it.
    camera.OnUpdate(0.0f);

    // 100 pixels right and down at distance 10: s = 10 * 0.0004 + 0.0005.
    input.Press(MouseButton::Left);
    input.MoveMouse(100.0f, 100.0f);
    camera.OnUpdate(0.0f);
    EXPECT_FLOAT_EQ(camera.Rotation.x, -100.0f * 0.0045f);
    EXPECT_FLOAT_EQ(camera.Rotation.y, -100.0f * 0.0045f);

    // However far the drag goes the pitch stops just short of straight down or up;
    // the yaw goes on.
    input.MoveMouse(100000.0f, 100000.0f);
    // At 0.0045 per pixel the yaw reaches about -450 radians, while the pitch is held at
    // 1.5707962, just under pi/2.
    camera.OnUpdate(0.0f);
    EXPECT_EQ(camera.Rotation.x, -1.5707962f);
    EXPECT_LT(camera.Rotation.y, -100.0f);
    input.MoveMouse(100000.0f, -100000.0f);
    camera.OnUpdate(0.0f);
    EXPECT_EQ(camera.Rotation.x, 1.5707962f);
    EXPECT_EQ(camera.Rotation.z, 0.0f);
}

TEST(SpectatorCamera, CursorMovedWithTheButtonUpCausesNoTurnAtTheNextPress)
{
    TestSupport::ScriptedInput input;
    SpectatorCamera camera;
    camera.OnUpdate(0.0f);
    input.MoveMouse(500.0f, 300.0f);
    // The update with the button up takes in the new cursor position, so the press that follows
    // finds no movement left to turn by.
    camera.OnUpdate(0.0f);
    input.Press(MouseButton::Left);
    camera.OnUpdate(0.0f);
    EXPECT_EQ(camera.Rotation, glm::vec3(0.0f));
}

TEST(SpectatorCamera, ViewportSizeSetsTheAspectAndIgnoresAZeroSize)
{
    SpectatorCamera camera;
    camera.SetViewportSize(1600, 900);
    EXPECT_FLOAT_EQ(camera.AspectRatio, 1.7777778f);
    // A perspective matrix has 1 / (aspect * tan(fov / 2)) here, which shows that the projection
    // was rebuilt along with the aspect ratio.
    EXPECT_FLOAT_EQ(camera.Projection[0][0], 1.0f / (1.7777778f * std::tan(0.7853982f / 2.0f)));
    EXPECT_FLOAT_EQ(camera.Projection[2][3], -1.0f);

    // A zero width would give an aspect of 0 and a zero height a division by zero, so both calls
    // must leave 1600 / 900 in place.
    camera.SetViewportSize(0, 900);
    camera.SetViewportSize(1600, 0);
    EXPECT_FLOAT_EQ(camera.AspectRatio, 1.7777778f);
    EXPECT_TRUE(std::isfinite(camera.Projection[0][0]));
}
