#pragma once

#include <string>
#include <vector>

// The files a window could not save. Each is shown as a red "Save failed" row
// naming the file under the window's menu bar, where it stays in view however
// the window's list is scrolled (the list is drawn in a ScrollingRegion),
// until that file is saved.
class SaveFailures {
public:
    // The outcome of one save of that file: a failure is shown from now on,
    // a success ends what an earlier failure of the same file showed.
    void Report(const std::string& path, bool saved);
    bool Has(const std::string& path) const;

    // The rows, in the order the failures happened; call right after the
    // window's menu bar.
    void DrawRows() const;

private:
    std::vector<std::string> m_Paths;
};
