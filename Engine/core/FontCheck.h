#pragma once

#include <string>
#include <vector>

#include <imgui.h>

namespace Engine {

// Whether ImGui's font atlas can be built from these bytes. The atlas reads a
// font with stb_truetype, which looks at nothing before it follows it: a file
// cut short, a picture or a table directory gone wrong makes it stop on an
// assertion or read memory outside the file. So the bytes are read here
// first, the way the atlas will read them for the characters of `ranges`
// (ImGui's list of first and last characters, ended by 0) and no further,
// each offset and count looked at before it is followed.
//
// Returns why the atlas cannot use the bytes, in words ("its table directory
// reaches past the end of the file"), or "" when it can. Only fonts of
// TrueType outlines are taken; a font of CFF outlines (an OpenType .otf) is
// refused by name, as its outlines are not checked.
std::string FontFileProblem(const std::vector<unsigned char>& bytes, const ImWchar* ranges);

} // namespace Engine
