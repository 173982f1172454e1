#pragma once

#include <string>

namespace Engine {

// The interface's settings file ("imgui.ini" in the working folder): where
// ImGui's windows lie and how large they are, and the sections the editor
// adds. ImGui would open it itself, waiting for ever on a named pipe there and
// reading a file of any size; here it is read through the regular-file reader
// and handed to ImGui as text, and written back whole or not at all.
class ImGuiSettingsFile {
public:
    // Reads the file at `path` (none when empty) into the current context's
    // settings. ImGui drops the sections of a kind no handler is installed
    // for yet, so this runs where ImGui would read it itself: right before
    // the context's first frame. No file is a first run. A file that cannot
    // be read is warned about, listed by the start-up report, and the layout
    // starts fresh; it is never written over, as it may be something other
    // than this file.
    void Load(const std::string& path);
    // Writes the context's settings to the file when they differ from what
    // it holds, as the library and scene files are written: when ImGui asks
    // for it (io.WantSaveIniSettings) and at shut-down.
    void Save();

private:
    std::string m_Path;
    bool m_Writable = false;
    std::string m_Held; // what the file holds, as far as known
};

} // namespace Engine
