// A value that is not a finite number (as the physics or a script can leave
// one in a component) never reaches a scene file: the reader would refuse it.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "NewScene.h"

using namespace Engine;
using SceneTests::NewScene;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;

namespace {

TEST(SceneNonFiniteValues, AreWrittenAsTheNearestFiniteFloatAndTheFileReadsBackWhole)
{
    const float inf = std::numeric_limits<float>::infinity();
    auto written = NewScene();
    Entity crate = written->CreateEntity("Crate");
    auto& transform = crate.GetComponent<Core::TransformComponent>();
    // Each odd value sits beside ordinary ones, so the test also shows that only the bad element
    // of a vector is replaced and its neighbours are written unchanged.
    transform.Translation = {0.0f, inf, -2.0f};
    transform.Rotation = {std::nanf(""), 0.5f, 0.0f};
    crate.AddComponent<Renderer::PointLightComponent>(glm::vec3(1.0f, -inf, 1.0f), 1.0f, inf, 0.125f);

    TestSupport::TempDir dir;
    const std::string path = (dir.Path() / "odd.scene").string();
    {
        // This capture ends with the block, so the warnings of the write are kept apart from the
        // log of the read, which has to be empty.
        TestSupport::LogCapture log;
        ASSERT_TRUE(SceneSerializer(written).Serialize(path));
        // One warning for each value, not for each component: Translation y, Rotation x, Color
        // green and Linear make four.
        EXPECT_EQ(log.Count("is not a finite number"), 4) << log.Text();
    }
    const std::string text = TestSupport::ReadFile(path);
    // 3.4028235e+38 is the largest finite float, so infinity keeps its sign and becomes that
    // limit, while NaN, which has no nearest number, becomes 0.
    EXPECT_NE(text.find("Translation: [0, 3.4028235e+38, -2]"), std::string::npos) << text;
    EXPECT_NE(text.find("Rotation: [0, 0.5, 0]"), std::string::npos) << text;
    EXPECT_NE(text.find("Color: [1, -3.4028235e+38, 1]"), std::string::npos) << text;
    EXPECT_NE(text.find("Linear: 3.4028235e+38"), std::string::npos) << text;

    auto read = NewScene();
    TestSupport::LogCapture log;
    EXPECT_TRUE(SceneSerializer(read).Deserialize(path)) << "read whole";
    EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty()) << log.Text();
    // The file holds one entity, so the one the loop ends on is the crate. If nothing was read the
    // handle stays empty and the assertion stops the test before any component is fetched.
    Entity again;
    for (EntityId id : read->GetRegistry().Entities())
        again = read->GetEntity(id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.GetComponent<Core::TagComponent>().Tag, "Crate");
    const auto& readTransform = again.GetComponent<Core::TransformComponent>();
    EXPECT_EQ(readTransform.Translation, glm::vec3(0.0f, 3.4028235e38f, -2.0f));
    EXPECT_EQ(readTransform.Rotation, glm::vec3(0.0f, 0.5f, 0.0f));
    const auto& light = again.GetComponent<Renderer::PointLightComponent>();
    EXPECT_EQ(light.Color, glm::vec3(1.0f, -3.4028235e38f, 1.0f));
    EXPECT_EQ(light.Linear, 3.4028235e38f);
}

} // namespace
