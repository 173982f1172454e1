/*
 * Tells yaml-cpp's nesting refusal apart by its dynamic type and passes other messages through.
 */
#include "Engine/core/YamlError.h"

#include <yaml-cpp/depthguard.h>

namespace Engine {

std::string YamlErrorInWords(const YAML::Exception& error)
{
    // depth() counts the refused level too, so 500 is reported as 499.
    if (const auto* deep = dynamic_cast<const YAML::DeepRecursion*>(&error))
        return "it nests too deeply: the YAML reader follows no more than " + std::to_string(deep->depth() - 1) +
               " maps or sequences one inside another";
    return error.msg;
}

} // namespace Engine
