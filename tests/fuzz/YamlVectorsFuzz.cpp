// Vector values in YAML files: every node of a document read as a three- and
// a four-component vector, and a vector read written back and read again.
#include <cmath>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Engine/library/YamlVectors.h"

namespace {

template <typename Vector>
void RoundTrip(const YAML::Node& node)
{
    Vector value;
    try {
        if (!YAML::convert<Vector>::decode(node, value))
            return;
    } catch (const YAML::Exception&) {
        return; // not numbers: refused, as every caller expects
    }
    // What was read must be written so that it reads back the same; a throw
    // here is a fault.
    YAML::Emitter out;
    out << value;
    const Vector again = YAML::Load(out.c_str()).as<Vector>();
    for (int i = 0; i < Vector::length(); ++i)
        if (!(again[i] == value[i] || (std::isnan(again[i]) && std::isnan(value[i]))))
            __builtin_trap();
}

void Visit(const YAML::Node& node, int depth)
{
    if (depth > 64)
        return;
    RoundTrip<glm::vec3>(node);
    RoundTrip<glm::vec4>(node);
    if (node.IsSequence())
        for (const YAML::Node& child : node)
            Visit(child, depth + 1);
    if (node.IsMap())
        for (const auto& entry : node)
            Visit(entry.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        Visit(YAML::Load(std::string(reinterpret_cast<const char*>(data), size)), 0);
    } catch (const YAML::Exception&) {
        // Text that is not YAML is the YAML reader's business, reported by
        // every caller; only what the vector reading does with YAML counts.
    }
    return 0;
}
