#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Engine/library/YamlVectors.h"

namespace {

enum class Outcome { Vec3, Vec4, VectorConversionError, FloatConversionError };

struct VectorCase {
    const char* Text;
    bool AsVec4;
    Outcome Expected;
};

void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.Text; }

class YamlVectorTable : public ::testing::TestWithParam<VectorCase> {};

TEST_P(YamlVectorTable, ReadsOnlySequencesOfTheRightLength)
{
    const VectorCase& c = GetParam();
    const YAML::Node node = YAML::Load(c.Text);
    switch (c.Expected) {
    case Outcome::Vec3:
        EXPECT_EQ(node.as<glm::vec3>(), glm::vec3(1, 2, 3));
        break;
    case Outcome::Vec4:
        EXPECT_EQ(node.as<glm::vec4>(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
        break;
    case Outcome::VectorConversionError:
        if (c.AsVec4)
            EXPECT_THROW(node.as<glm::vec4>(), YAML::TypedBadConversion<glm::vec4>);
        else
            EXPECT_THROW(node.as<glm::vec3>(), YAML::TypedBadConversion<glm::vec3>);
        break;
    case Outcome::FloatConversionError:
        if (c.AsVec4)
            EXPECT_THROW(node.as<glm::vec4>(), YAML::TypedBadConversion<float>);
        else
            EXPECT_THROW(node.as<glm::vec3>(), YAML::TypedBadConversion<float>);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, YamlVectorTable,
    ::testing::Values(VectorCase{"[1, 2, 3]", false, Outcome::Vec3},
                      VectorCase{"- 1\n- 2\n- 3\n", false, Outcome::Vec3},
                      VectorCase{"[1, 2, 3, 4]", false, Outcome::VectorConversionError},
                      VectorCase{"[1, 2]", false, Outcome::VectorConversionError},
                      VectorCase{"1", false, Outcome::VectorConversionError},
                      VectorCase{"{x: 1, y: 2, z: 3}", false, Outcome::VectorConversionError},
                      VectorCase{"[0.5, 0.5, 0.5, 1]", true, Outcome::Vec4},
                      VectorCase{"[0.5, 0.5, 0.5]", true, Outcome::VectorConversionError},
                      VectorCase{"[red, 0, 0]", false, Outcome::FloatConversionError},
                      VectorCase{"[1, 0, 0, red]", true, Outcome::FloatConversionError}));

TEST(YamlVectors, WrittenAsFlowSequences)
{
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "a" << YAML::Value << glm::vec3(1, 2, 3) << YAML::Key << "b"
        << YAML::Value << glm::vec4(0.5f, 0, -1, 1) << YAML::Key << "c" << YAML::Value << 4 << YAML::EndMap;
    // Flow applies to the vector only; the map around it stays in block style.
    EXPECT_STREQ(out.c_str(), "a: [1, 2, 3]\nb: [0.5, 0, -1, 1]\nc: 4");
}

TEST(YamlVectors, FloatsReadBackBitExact)
{
    const float values[] = {0.8f, 0.1f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -0.0f, 123456.789f,
                            std::numeric_limits<float>::infinity()};
    for (float v : values) {
        const glm::vec4 written(v, -v, v * 0.5f, 2.0f * v);
        YAML::Emitter out;
        out << written;
        const glm::vec4 read = YAML::Load(out.c_str()).as<glm::vec4>();
        EXPECT_EQ(std::memcmp(&read, &written, sizeof(glm::vec4)), 0) << out.c_str();
    }
}

} // namespace
