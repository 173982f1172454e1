/*
 * Installs a command runner in the file picker that launches nothing and answers from a scripted
 * state. The test sets the answer and reads the recorded calls through ScriptedChooser, while the
 * runner reads and updates the same state on each run.
 */
#include "support/ScriptedChooser.h"

#include <optional>

#include "Engine/core/CommandRunner.h"
#include "Engine/core/FilePicker.h"

namespace TestSupport {

// Shared by the chooser and its runner, because the runner itself is handed over to the file
// picker.
struct ScriptedChooser::State {
    std::optional<std::string> Answer;
    int Calls = 0;
    std::vector<std::string> LastArguments;
};

namespace {

class ScriptedRunner : public Engine::CommandRunner {
public:
    explicit ScriptedRunner(std::shared_ptr<ScriptedChooser::State> state) : m_State(std::move(state)) {}

    std::string FindProgram(std::string_view name) const override
    {
        // Only zenity is reported as found; any other name gets an empty path.
        return name == "zenity" ? "/scripted/zenity" : std::string();
    }

    Engine::CommandResult Run(const std::vector<std::string>& arguments) const override
    {
        ++m_State->Calls;
        m_State->LastArguments = arguments;
        Engine::CommandResult result;
        result.Launched = true;
        // Follows zenity's convention: exit code 0 with the path and a line break for a choice, 1
        // with no output for a cancel.
        result.ExitCode = m_State->Answer ? 0 : 1;
        if (m_State->Answer)
            result.Output = *m_State->Answer + "\n";
        return result;
    }

private:
    std::shared_ptr<ScriptedChooser::State> m_State;
};

} // namespace

ScriptedChooser::ScriptedChooser() : m_State(std::make_shared<State>())
{
    Engine::FilePicker::SetCommandRunner(std::make_unique<ScriptedRunner>(m_State));
}

ScriptedChooser::~ScriptedChooser()
{
    Engine::FilePicker::SetCommandRunner(nullptr);
}

void ScriptedChooser::Choose(const std::string& path)
{
    // The answer stays for later dialogs too, until the next Choose or Cancel.
    m_State->Answer = path;
}

void ScriptedChooser::Cancel()
{
    m_State->Answer.reset();
}

int ScriptedChooser::Calls() const
{
    return m_State->Calls;
}

std::vector<std::string> ScriptedChooser::LastArguments() const
{
    return m_State->LastArguments;
}

std::vector<std::string> ScriptedChooser::LastFilters() const
{
    const std::string option = "--file-filter=";
    std::vector<std::string> filters;
    // Keeps what follows the option name: "--file-filter=Images | *.png" yields "Images | *.png".
    // Before the first dialog there are no arguments, so the result is empty.
    for (const std::string& argument : m_State->LastArguments)
        if (argument.rfind(option, 0) == 0)
            filters.push_back(argument.substr(option.size()));
    return filters;
}

} // namespace TestSupport
