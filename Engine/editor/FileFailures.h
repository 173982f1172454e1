#pragma once

#include <string>
#include <vector>

// What a window's File menu could not do: a file it could not open or save.
// Each failure is a red row under the window's menu bar naming what failed
// and the file ("Save failed", "Open failed"), where it stays in view however
// the window's list is scrolled (the list is drawn in a ScrollingRegion):
// only the last two, in two lines each where the file's own name leaves room,
// so that the list keeps its room, each path broken at its slashes and shown
// by its end when it is longer
// (EditorUI::PathTextRow). A save or an open that succeeds ends them all:
// the window's file is then as the user sees it.
class FileFailures {
public:
    enum class Action { Open, Save };

    // The outcome of one open or save of that file.
    void Report(Action action, const std::string& path, bool succeeded);
    // Whether that file's failure is among the rows shown.
    bool Has(Action action, const std::string& path) const;

    // The rows, the older first; call right after the window's menu bar.
    void DrawRows() const;

private:
    struct Failure {
        Action What;
        std::string Path;
    };
    std::vector<Failure> m_Failures;
};
