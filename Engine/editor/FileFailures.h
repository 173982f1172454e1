#pragma once

#include <string>
#include <vector>

// What a window's File menu could not do: a file it could not open or save.
// Each failure is a red row under the window's menu bar naming what failed,
// the file and why in a few words ("Save failed", "arena.scene: not found"),
// where it stays in view however the window's list is scrolled (the list is
// drawn in a ScrollingRegion): only the last two, in two lines between them,
// so that the list keeps its room (EditorUI::FailedFileRow: the name whole
// where it fits, its folder where there is room). A save or an open that
// succeeds ends them all: the window's file is then as the user sees it.
class FileFailures {
public:
    enum class Action { Open, Save };

    // The outcome of one open or save of that file; `reason` says in a few
    // words why it failed.
    void Report(Action action, const std::string& path, bool succeeded, const std::string& reason = {});
    // Whether that file's failure is among the rows shown.
    bool Has(Action action, const std::string& path) const;
    // The rows shown, the older first, whole: "Open failed: <path>: <reason>".
    std::vector<std::string> Rows() const;

    // The rows, the older first; call right after the window's menu bar.
    void DrawRows() const;

private:
    struct Failure {
        Action What;
        std::string Path;
        std::string Reason;
    };
    std::vector<Failure> m_Failures;
};
