#pragma once

#include <string>

#include <yaml-cpp/exceptions.h>

namespace Engine {

// What a YAML reader's exception means, for a log line. Its own text is kept,
// but for one: a document nested deeper than the reader follows is refused
// with the words "bad file", which sound like a file that cannot be opened.
std::string YamlErrorInWords(const YAML::Exception& error);

} // namespace Engine
