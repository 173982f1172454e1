#pragma once

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Stands in for the file chooser program (zenity) behind Engine::FilePicker
// while the object lives, so a test decides what every file dialog answers
// without starting one. Dialogs cancel until Choose is called.
//
//     TestSupport::ScriptedChooser chooser;
//     chooser.Choose("/full/path/to/assets/textures/a.png"); // must exist for an open dialog
//     ... press "..." ...
//     EXPECT_EQ(chooser.Calls(), 1);
class ScriptedChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser();
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    // Every dialog from now on returns this path (as zenity prints it).
    void Choose(const std::string& path);
    // Every dialog from now on is cancelled.
    void Cancel();

    int Calls() const;
    // The argument vector of the last dialog, program first.
    std::vector<std::string> LastArguments() const;
    // The filters the last dialog offered, in order, as zenity takes them:
    // "description | patterns" ("*.*" already became "*").
    std::vector<std::string> LastFilters() const;

    struct State;

private:
    std::shared_ptr<State> m_State;
};

} // namespace TestSupport
