// The rules of the scene objects' scripts as tables: what a pick-up gives and
// plays, the footsteps' volume and speed in each state of the character (heard
// on the loopback device), and the flicker's ramp and the spread of its draws.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "ToneWorld.h"
#include "components/GameComponents.h"
#include "scripts/ItemScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "scripts/WalkingSoundScript.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

// The empty classes give each script its own suite name. The first two build on the fixture that
// can listen to the sound played; the flicker needs only a scene that can be stepped.
class ItemScriptPickUpTest : public GameTest::ToneWorldTest {};
class WalkingSoundScriptLevelTest : public GameTest::ToneWorldTest {};
class PointLightFlickerScriptRampTest : public GameWorldTest {};

// Serves both as the measured result of SpreadOf and as the expected value in a table row.
struct Spread {
    double Mean = 0.0;
    double Deviation = 0.0;
};

// Needs at least two values. For {1, 3} the mean is 2 and the deviation sqrt((1 + 1) / 1), about
// 1.41.
Spread SpreadOf(const std::vector<double>& values)
{
    Spread spread;
    for (double value : values)
        spread.Mean += value;
    spread.Mean /= double(values.size());
    for (double value : values)
        spread.Deviation += (value - spread.Mean) * (value - spread.Mean);
    // Divided by one less than the count, since the values are a sample and their mean was
    // estimated from them.
    spread.Deviation = std::sqrt(spread.Deviation / double(values.size() - 1));
    return spread;
}

} // namespace

TEST_F(ItemScriptPickUpTest, APickUpGivesThirtyOfWhatItMarksPlaysItsSoundOnceAndGoes)
{
    struct Row {
        bool Health, Mana;
        float Hitpoints, ManaBefore; // the hero's, without its script, so unlimited
        glm::vec3 Hero;              // the item lies at the origin
        float HitpointsAfter, ManaAfter;
        const char* Heard;
    };
    // An item with both marks gives both amounts but plays one sound, and 90 + 30 = 120 shows that
    // the pick-up itself does not stop at 100. The heights 1.85 and 1.95 enclose the upward limit
    // of the reach; 1.8 to the side is already too far, so the reach is not a sphere around the
    // item's origin.
    const Row rows[] = {
        {true, false, 50.0f, 50.0f, {0.0f, 1.0f, 0.0f}, 80.0f, 50.0f, "CollectItem"},
        {false, true, 50.0f, 50.0f, {0.5f, 1.0f, -0.5f}, 50.0f, 80.0f, "CollectItem"},
        {true, true, 90.0f, 95.0f, {0.0f, 1.85f, 0.0f}, 120.0f, 125.0f, "CollectItem"},
        {true, true, 50.0f, 50.0f, {0.0f, 1.95f, 0.0f}, 50.0f, 50.0f, ""},
        {true, false, 50.0f, 50.0f, {1.8f, 0.0f, 0.0f}, 50.0f, 50.0f, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "hero at " << row.Hero.x << " " << row.Hero.y << " " << row.Hero.z
                                        << (row.Health ? " health" : "") << (row.Mana ? " mana" : ""));
        // A new scene for each row, so that no hero or item of the row before takes part.
        m_Scene = std::make_shared<Scene>();
        PlayOut();
        Entity hero = m_Scene->CreateEntity("Hero");
        hero.GetComponent<Core::TransformComponent>().Translation = row.Hero;
        hero.AddComponent<HeroComponent>(row.Hitpoints, row.ManaBefore, 0.0f);
        Entity item = m_Scene->CreateEntity("Item");
        if (row.Health)
            item.AddComponent<HealthItemComponent>();
        if (row.Mana)
            item.AddComponent<ManaItemComponent>();
        // Bound once even when both marks are present: the one script has to handle both.
        BindScript<ItemScript>(item, row.Health ? "HealthItemComponent" : "ManaItemComponent");
        Step();
        EXPECT_EQ(Heard(), row.Heard);
        // Lets the first sound fade out, so that anything heard after the next steps would be a
        // second one.
        PlayOut();
        Step(2);
        EXPECT_EQ(Heard(), "") << "once";
        // An empty sound name marks the rows out of reach, where the item must still exist.
        EXPECT_EQ(item.IsValid(), *row.Heard == '\0');
        const auto& resources = hero.GetComponent<HeroComponent>();
        EXPECT_EQ(resources.Hitpoints, row.HitpointsAfter);
        EXPECT_EQ(resources.Mana, row.ManaAfter);
    }
}

TEST_F(WalkingSoundScriptLevelTest, FootstepsPlayAtTheVolumeAndSpeedOfTheCharactersStateUntilTheScriptEnds)
{
    // The loudness that counts as volume 1. The measured levels are divided by it, so it must be
    // clearly above silence.
    const float full = FullLevel();
    ASSERT_GT(full, 0.1f);
    Entity walker = m_Scene->CreateEntity("Walker");
    walker.GetComponent<Core::TransformComponent>().Translation = {0.0f, 5.0f, 0.0f};
    walker.AddComponent<Component::Physics::CharacterControllerComponent>();
    walker.AddComponent<WalkingSoundComponent>(std::string("Footsteps"));
    auto* script = BindScript<WalkingSoundScript>(walker, "WalkingSoundComponent");
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->GetSoundHandle()) << "the loop is made at once";
    EXPECT_EQ(Heard(), "") << "started silently";

    struct Row {
        const char* State;
        bool Moving, Jumping, Running, Crouching;
        float Volume;
        float Speed;
        const char* Heard;
    };
    // The rows run in order on one walker and one loop, so each also tests the change from the
    // state before. Running wins over crouching, and jumping or standing silences the steps
    // whatever else is set. In silent rows the speed only tells LevelOf where to look for the
    // tone. The last row must be audible, because the check of the loop's end starts from it.
    const Row rows[] = {
        {"walking", true, false, false, false, 0.2f, 1.0f, "Footsteps"},
        {"jumping from a walk", true, true, false, false, 0.0f, 1.0f, ""},
        {"standing", false, false, false, false, 0.0f, 1.0f, ""},
        {"crouching", true, false, false, true, 0.1f, 0.5f, "Footsteps x0.5"},
        {"jumping", true, true, true, false, 0.0f, 1.0f, ""},
        {"running", true, false, true, false, 0.3f, 1.5f, "Footsteps x1.5"},
        {"running crouched", true, false, true, true, 0.3f, 1.5f, "Footsteps x1.5"},
        {"standing with Shift held", false, false, true, false, 0.0f, 1.5f, ""},
        {"standing crouched", false, false, false, true, 0.0f, 0.5f, ""},
        {"jumping from a crouch", true, true, false, true, 0.0f, 0.5f, ""},
        {"walking again", true, false, false, false, 0.2f, 1.0f, "Footsteps"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.State);
        // The script runs before the controller system of the same step.
        auto& controller = walker.GetComponent<Component::Physics::CharacterControllerComponent>();
        controller.Moving = row.Moving;
        controller.Jumping = row.Jumping;
        controller.Running = row.Running;
        controller.Crouching = row.Crouching;
        Step();
        // Thrown away, so that the change from the previous state does not colour the measured 0.3
        // seconds.
        Listen(0.05f);
        const std::vector<float> mix = Listen(0.3f);
        // The tolerance of 0.01 keeps the volumes 0.1, 0.2 and 0.3 well apart.
        EXPECT_NEAR(LevelOf(mix, "Footsteps", row.Speed) / full, row.Volume, 0.01f);
        EXPECT_EQ(Heard(), row.Heard);
    }

    // The loop ends with the script.
    ASSERT_EQ(Heard(), "Footsteps");
    // No step follows: destroying the entity must silence the loop by itself.
    walker.Destroy();
    EXPECT_EQ(Heard(), "");
}

TEST_F(PointLightFlickerScriptRampTest, EachPeriodStartsAtTheBaseColourAndRampsLinearlyToItsIntensity)
{
    struct Row {
        glm::vec3 Color;
        float Duration;
        float Intensity;
        float DurationVariation = 0.0f; // drawn lengths: the ramp spreads over the one drawn
        float TimeLeft = 0.0f;          // loaded in the middle of a period
        glm::vec3 IntensityDelta{0.0f};
    };
    // An intensity below 1 dims the light, and 1 leaves it unchanged. The fourth row starts with
    // 0.1 seconds left and a ramp unrelated to its colour, so going on with it can be told from
    // starting anew.
    const Row rows[] = {
        {{1.0f, 0.5f, 0.25f}, 0.5f, 1.5f},
        {{0.2f, 0.4f, 1.0f}, 0.25f, 0.6f},
        {{0.8f, 0.8f, 0.8f}, 1.0f, 1.0f},
        {{0.2f, 0.4f, 1.0f}, 0.25f, 0.6f, 0.0f, 0.1f, {0.6f, -0.3f, 0.3f}},
        {{1.0f, 0.5f, 0.25f}, 0.4f, 1.5f, 0.2f},
    };
    const float step = 1.0f / 60.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "duration " << row.Duration << " intensity " << row.Intensity
                                        << " variation " << row.DurationVariation << " left " << row.TimeLeft);
        m_Scene = std::make_shared<Scene>();
        Entity torch = m_Scene->CreateEntity("Torch");
        // Brighter than any base colour in the table, so a light reset too early is noticed.
        const glm::vec3 lit(9.0f);
        const auto& light = torch.AddComponent<Renderer::PointLightComponent>(lit, 1.0f, 0.4f, 0.1f);
        // Without intensity variation every period ramps to the same target.
        auto& flicker =
            torch.AddComponent<PointLightFlickerComponent>(row.Color, row.Duration, row.DurationVariation,
                                                           row.Intensity, 0.0f);
        flicker.TimeLeft = row.TimeLeft;
        flicker.IntensityDelta = row.IntensityDelta;
        BindScript<PointLightFlickerScript>(torch, "PointLightFlickerComponent");

        if (row.TimeLeft > 0.0f) {
            // The period under way goes on from the light's own colour.
            Step();
            // For red this is 9 + 0.6 / 60 = 9.01.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(light.Color[c], lit[c] + step * row.IntensityDelta[c], 1e-5f);
            EXPECT_NEAR(flicker.TimeLeft, row.TimeLeft - step, 1e-6f);
            // Bounded: a period that never ends fails here instead of hanging.
            for (int steps = 0; steps < 10000 && flicker.TimeLeft > 0.0f; ++steps)
                Step();
            ASSERT_LE(flicker.TimeLeft, 0.0f) << "the period under way never ends";
        }
        // The second period shows that the ramp starts from the base colour again and not from
        // where the first one ended.
        for (int period = 0; period < 2; ++period) {
            SCOPED_TRACE(period);
            Step(); // a new period: the base colour, not yet ramped
            // A drawn length of 0 or less ends the period at once.
            for (int steps = 0; steps < 10000 && flicker.TimeLeft <= 0.0f; ++steps)
                Step();
            ASSERT_GT(flicker.TimeLeft, 0.0f) << "no new period begins";
            EXPECT_EQ(light.Color, row.Color);
            // The step that begins a period takes no time off it, so this is the whole length
            // drawn.
            const float length = flicker.TimeLeft;
            if (row.DurationVariation == 0.0f) {
                EXPECT_NEAR(length, row.Duration, 1e-6f);
            }
            // The change per second that leads from the colour to intensity times the colour. In
            // the first row red gets 1.0 x (1.5 - 1) / 0.5 = 1 per second.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(flicker.IntensityDelta[c], row.Color[c] * (row.Intensity - 1.0f) / length, 1e-5f);
            // Rounded down, and the loop stops one short of it, so only steps well inside the
            // period are compared with the straight line. In the first row red should be 1.25
            // after 15 steps, half of the 0.5 seconds.
            const int steps = static_cast<int>(length / step);
            for (int k = 1; k < steps; ++k) {
                Step();
                const float ramped = 1.0f + (row.Intensity - 1.0f) * k * step / length;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(light.Color[c], row.Color[c] * ramped, 1e-4f) << "step " << k;
            }
            // The period's last step reaches the intensity or runs a little past its end.
            while (flicker.TimeLeft > 0.0f)
                Step();
            // Holds also for lengths that are no whole number of steps. A drawn 0.41 seconds ends
            // during the 25th step; a full step there would take red to about 1.508, outside the
            // tolerance around 1.5.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(light.Color[c], row.Color[c] * row.Intensity, 1e-4f);
        }
    }
}

TEST_F(PointLightFlickerScriptRampTest, APeriodsLengthAndIntensityAreTwoDrawsOfANormalSpreadAroundMinusAHalf)
{
    // Each draw d of mean -0.5 and deviation 0.5 gives a period of
    // d x DurationVariation + Duration seconds, and a second, independent one
    // the intensity d x IntensityVariation + Intensity it ramps to.
    struct Row {
        float Duration, DurationVariation, Intensity, IntensityVariation;
        Spread Length, Target;
    };
    // The expected means are -0.5 x variation + base, the deviations 0.5 x variation: for the
    // second row's length -0.5 x 2 + 100 = 99 and 0.5 x 2 = 1.
    const Row rows[] = {
        {1.0f, 1.0f, 1.2f, 0.2f, {0.5, 0.5}, {1.1, 0.1}}, // the defaults
        {100.0f, 2.0f, 3.0f, 0.5f, {99.0, 1.0}, {2.75, 0.25}},
    };
    // With 2000 draws the mean strays by about 0.022 deviations, so the limit of 0.1 below leaves
    // more than four times that for chance.
    const int draws = 2000;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "duration " << row.Duration << " intensity " << row.Intensity);
        m_Scene = std::make_shared<Scene>();
        Entity torch = m_Scene->CreateEntity("Torch");
        torch.AddComponent<Renderer::PointLightComponent>();
        torch.AddComponent<PointLightFlickerComponent>(glm::vec3(1.0f), row.Duration, row.DurationVariation,
                                                       row.Intensity, row.IntensityVariation);
        BindScript<PointLightFlickerScript>(torch, "PointLightFlickerComponent");
        auto& flicker = torch.GetComponent<PointLightFlickerComponent>();
        std::vector<double> lengths, targets, pairedLengths;
        for (int i = 0; i < draws; ++i) {
            flicker.TimeLeft = 0.0f; // a new period at every step
            Step();
            // Lengths of 0 or less are kept here; leaving them out would push the mean up.
            lengths.push_back(flicker.TimeLeft);
            // The ramp tells the target only for a period of some length.
            if (flicker.TimeLeft > 0.05f) {
                // The ramp solved for its target, with a base colour of 1: a change of 0.2 per
                // second over 0.5 seconds leads to 1.1.
                targets.push_back(1.0 + double(flicker.IntensityDelta.x) * flicker.TimeLeft);
                // Kept beside the targets, so that both lists have the same draw at the same
                // index.
                pairedLengths.push_back(flicker.TimeLeft);
            }
        }
        // In the first row roughly a fifth of the lengths fall below the limit, so well over half
        // should remain.
        ASSERT_GT(targets.size(), draws / 2u);
        const Spread length = SpreadOf(lengths), target = SpreadOf(targets);
        EXPECT_NEAR(length.Mean, row.Length.Mean, 0.1 * row.Length.Deviation);
        EXPECT_NEAR(length.Deviation, row.Length.Deviation, 0.08 * row.Length.Deviation);
        EXPECT_NEAR(target.Mean, row.Target.Mean, 0.1 * row.Target.Deviation);
        EXPECT_NEAR(target.Deviation, row.Target.Deviation, 0.08 * row.Target.Deviation);
        // Two draws, not one used twice.
        const Spread paired = SpreadOf(pairedLengths);
        // Divided by both deviations this becomes the correlation: near 0 for independent draws,
        // and near 1 if one draw set both length and target. It uses the same count less one as
        // SpreadOf, which keeps the ratio between -1 and 1.
        double covariance = 0.0;
        for (std::size_t i = 0; i < targets.size(); ++i)
            covariance += (pairedLengths[i] - paired.Mean) * (targets[i] - target.Mean);
        covariance /= double(targets.size() - 1);
        EXPECT_LT(std::abs(covariance / (paired.Deviation * target.Deviation)), 0.15);
    }
}
