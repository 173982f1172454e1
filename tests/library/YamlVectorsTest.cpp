#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "Engine/library/YamlFloat.h"
#include "Engine/library/YamlVectors.h"
#include "support/LogCapture.h"

namespace {

// The two errors tell where reading failed: the node is not a sequence of the right length, or it
// is but one of its elements is not a number.
enum class Outcome { Vec3, Vec4, VectorConversionError, FloatConversionError };

struct VectorCase {
    const char* Text;
    // Chooses the type to ask for in the error cases; in the successful ones Expected already
    // decides it.
    bool AsVec4;
    Outcome Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VectorCase. Failures then show the YAML text instead of raw bytes.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.Text; }

class YamlVectorTable : public ::testing::TestWithParam<VectorCase> {};

TEST_P(YamlVectorTable, ReadsOnlySequencesOfTheRightLength)
{
    const VectorCase& c = GetParam();
    const YAML::Node node = YAML::Load(c.Text);
    // The successful outcomes compare with fixed numbers, so a new Vec3 row has to spell (1, 2, 3)
    // and a new Vec4 row (0.5, 0.5, 0.5, 1).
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

// Sequences that are too long are refused rather than cut, and a missing fourth component is not
// filled in. The map has three entries, so a check of the size alone would let it through.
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
    const float values[] = {0.8f, 0.1f, 1.0f / 3.0f, 1e-45f, 1.17549435e-38f, 3.4028235e38f, -0.0f, 123456.789f};
    for (float v : values) {
        // Every component finite: the largest float doubled would not be.
        const glm::vec4 written(v, -v, v * 0.5f, v / 3.0f);
        YAML::Emitter out;
        out << written;
        const glm::vec4 read = YAML::Load(out.c_str()).as<glm::vec4>();
        // Compares bits because == would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&read, &written, sizeof(glm::vec4)), 0) << out.c_str();
    }
}

TEST(YamlFloats, WrittenAsTheShortestDecimalThatReadsBack)
{
    // The float nearest 123456.789 is 123456.7890625. Eight digits, 123456.79, read back to it,
    // while 123456.8 would give the neighbour 123456.796875.
    const struct {
        float Value;
        const char* Text;
    } cases[] = {
        {0.9f, "0.9"},          {2.2f, "2.2"},          {0.05f, "0.05"},     {0.002f, "0.002"},
        {1.0f / 3.0f, "0.33333334"}, {123456.789f, "123456.79"}, {500.0f, "500"}, {1000000.0f, "1000000"},
        {0.0005f, "0.0005"},    {-1.2f, "-1.2"},        {-0.0f, "-0"},       {0.0f, "0"},
        {1e-7f, "1e-07"},       {1e30f, "1e+30"},
    };
    for (const auto& c : cases) {
        YAML::Emitter out;
        out << YAML::Flow << YAML::BeginSeq << Engine::Yaml::Shortest(c.Value) << YAML::EndSeq;
        EXPECT_EQ(std::string(out.c_str()), std::string("[") + c.Text + "]") << c.Text;
        // yaml-cpp gives an unquoted scalar the tag "?" and a quoted one "!", so this catches a
        // number written as a string.
        EXPECT_EQ(YAML::Load(out.c_str())[0].Tag(), "?") << c.Text << " is a plain scalar";
    }
}

// The scene reader refuses NaN and infinity, so no writer puts one in a file,
// whichever way it reached the value (a library file, the physics, a script):
// each is written as the nearest finite float, with a warning, alone and in a
// vector, and reads back as what was written.
TEST(YamlFloats, AValueThatIsNotFiniteIsWrittenAsTheNearestFiniteFloatWithAWarning)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Text is what must be written, Read the float it gives when parsed, and Warned a part of the
    // log line. The sign of a NaN is dropped: both rows give 0 and the same warning.
    const struct {
        float Value;
        const char* Text;
        float Read;
        const char* Warned;
    } cases[] = {
        {inf, "3.4028235e+38", 3.4028235e38f, "(.inf) is written as 3.4028235e+38"},
        {-inf, "-3.4028235e+38", -3.4028235e38f, "(-.inf) is written as -3.4028235e+38"},
        {nan, "0", 0.0f, "(.nan) is written as 0"},
        {-nan, "0", 0.0f, "(.nan) is written as 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TestSupport::LogCapture log;
        YAML::Emitter out;
        out << YAML::Flow << YAML::BeginSeq << Engine::Yaml::Shortest(c.Value) << glm::vec3(1.0f, c.Value, 2.0f)
            << glm::vec4(c.Value, 0.5f, 0.5f, 1.0f) << YAML::EndSeq;
        const std::string t = c.Text;
        EXPECT_EQ(std::string(out.c_str()), "[" + t + ", [1, " + t + ", 2], [" + t + ", 0.5, 0.5, 1]]");
        // The value is emitted three times, alone, in the vec3 and in the vec4, and each time
        // warns once. The total below rules out other warnings.
        EXPECT_EQ(log.Count(c.Warned), 3) << log.Text();
        EXPECT_EQ(log.Warnings().size(), 3u) << log.Text();

        const YAML::Node read = YAML::Load(out.c_str());
        EXPECT_EQ(read[0].as<float>(), c.Read);
        EXPECT_EQ(read[1].as<glm::vec3>(), glm::vec3(1.0f, c.Read, 2.0f));
        EXPECT_EQ(read[2].as<glm::vec4>(), glm::vec4(c.Read, 0.5f, 0.5f, 1.0f));

        // A vector made into a node goes out the same way.
        YAML::Emitter node;
        node << YAML::Node(glm::vec3(c.Value, 0.0f, 0.0f));
        EXPECT_EQ(std::string(node.c_str()), "[" + t + ", 0, 0]");
    }
}

// Over floats of every magnitude: what is written reads back bit for bit, and
// one significant digit fewer never would.
TEST(YamlFloats, EveryFloatReadsBackBitForBitFromTheFewestDigits)
{
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values, so that tiny and huge exponents come up as often
        // as ordinary ones. About 1 pattern in 256 is infinite or NaN and is passed over.
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value))
            continue;
        const std::string text = Engine::Yaml::ShortestText(value);
        const float read = YAML::Load(text).as<float>();
        ASSERT_EQ(std::memcmp(&read, &value, sizeof(value)), 0) << text;

        // Its significant digits: no sign, point or exponent, no leading or
        // trailing zeros (500 has one, 0.0005 one, 123456.79 eight).
        std::string digits;
        for (char c : text.substr(0, text.find('e')))
            if (std::isdigit(static_cast<unsigned char>(c)))
                digits += c;
        // For zero nothing but zeros is found, so the string ends up empty and the size check
        // below skips it.
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        // One digit cannot be shortened, and the precision below would become negative, which
        // printf treats as not given.
        if (digits.size() <= 1)
            continue;
        char fewer[32];
        // "%e" prints one digit before the point, so a precision of size - 2 gives size - 1
        // digits. For 123456.79 that is 8 - 2 = 6, printed as 1.234568e+05, which reads back as a
        // different float.
        std::snprintf(fewer, sizeof(fewer), "%.*e", static_cast<int>(digits.size()) - 2, static_cast<double>(value));
        EXPECT_NE(std::strtof(fewer, nullptr), value) << text << " is longer than " << fewer;
    }
}

} // namespace
