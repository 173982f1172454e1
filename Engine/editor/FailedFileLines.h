#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace EditorUI {

// The row of a file that could not be opened or saved, in at most
// `mostLines` lines of `width`: the path, then a colon and the reason
// ("levels/arena.scene: not found"). Lines break only after a slash, after the
// colon and at the reason's blanks. Where the whole path does not fit, its
// folders give way from the top, as ".../levels/arena.scene"; then the folder
// goes, and the file's name stands alone; where the name itself does not fit
// a line, it is shortened in its middle with "..." and keeps its extension
// ("first_ve...save.yaml:"), the reason on the lines below it. Shown is the
// text the lines show, in one.
struct FileLines {
    std::string Shown;
    std::vector<std::string> Lines;
};
// The rows are drawn every frame, and breaking one measures its characters
// many times over; the last few answers are kept, for the current font. The
// lines depend on nothing but the path, the reason, the width and the font,
// so the same row breaks the same way in every frame.
const FileLines& LinesOfFailedFile(const std::string& path, const std::string& reason, float width,
                                   std::size_t mostLines);

} // namespace EditorUI
