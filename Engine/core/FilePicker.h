#pragma once

#include <memory>
#include <string>

#include "Engine/core/CommandRunner.h"

namespace Engine {

// The platform's file dialogs. On Linux they are zenity's (kdialog's when zenity
// is not installed), run as a child process attached to the game window and
// started in the current folder. Both calls block until the dialog closes and
// return the chosen path, or an empty string when it was cancelled or no
// dialog could be shown (the log says why).
//
// The filter is a list of NUL-separated pairs, see FileFilter:
//     FilePicker::PickOpenPath("Scene (*.scene)\0*.scene\0");
class FilePicker {
public:
    // A path the dialog gave that cannot be opened or saved to (a folder, a
    // missing file, a name under a missing folder), with why in a few words
    // ("a folder", "not found"); the log line says it whole.
    struct Refusal {
        std::string Path;
        std::string Reason;
    };

    // An existing regular file, or "" (and, when asked for, the refused path
    // with its reason, or an empty refusal when the dialog was cancelled).
    static std::string PickOpenPath(const char* filter, Refusal* refused = nullptr);
    // A path in an existing folder. Overwriting an existing file is confirmed
    // first; a typed name without an extension gets the filter's one, and when
    // that name exists the user is asked again.
    static std::string PickSavePath(const char* filter, Refusal* refused = nullptr);

    // Puts another runner in place of the default one (which looks programs up
    // in PATH); null restores the default.
    static void SetCommandRunner(std::unique_ptr<CommandRunner> runner);
};

} // namespace Engine
