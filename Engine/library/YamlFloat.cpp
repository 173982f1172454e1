/*
 * Turns floats into YAML text in two stages. The stream operator first swaps a NaN or infinity for
 * a finite number, then rearranges the digits of the shortest scientific form into plain decimal.
 * ShortestText called alone still spells out non-finite values, which the warning relies on.
 */
#include "Engine/library/YamlFloat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Engine/core/Log.h"

namespace Engine::Yaml {

std::string ShortestText(float value)
{
    if (std::isnan(value))
        return ".nan";
    if (std::isinf(value))
        return value < 0.0f ? "-.inf" : ".inf";

    // Without a precision, to_chars gives the fewest significant digits that
    // read back to the same float: "-1.2345e+02".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific).ptr;
    const std::string scientific(text, end);
    const size_t e = scientific.find('e');
    // The text after the 'e' keeps its sign, so "e+02" gives 2 and "e-04" gives -4.
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const float magnitude = std::fabs(value);
    // Zero is below the lower bound too, so it is exempted and comes out as "0", or "-0" when the
    // sign bit is set.
    if (magnitude != 0.0f && (magnitude < 1e-5f || magnitude >= 1e15f))
        return scientific;

    // The same digits without the exponent: 123.45, 0.0005, 500.
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    std::string plain;
    if (exponent < 0) {
        // 5e-04 has exponent -4: three zeros go between the point and the digit, giving 0.0005.
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        plain = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        // 1.2345e+02 has exponent 2, so three digits stand before the point: 123.45.
        plain = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return (negative ? "-" : "") + plain;
}

float WrittenValue(float value)
{
    if (std::isfinite(value))
        return value;
    const float written = std::isnan(value) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), value);
    ENGINE_WARN("A value that is not a finite number ({}) is written as {}: the engine's files hold finite numbers "
                "only",
                ShortestText(value), ShortestText(written));
    return written;
}

YAML::Emitter& operator<<(YAML::Emitter& out, ShortestFloat value)
{
    return out << ShortestText(WrittenValue(value.Value));
}

} // namespace Engine::Yaml
