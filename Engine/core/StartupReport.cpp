#include "Engine/core/StartupReport.h"

#include <algorithm>

#include "Engine/core/Log.h"

namespace Engine {

namespace {

struct State {
    std::vector<std::string> Missing;
    bool Finished = false;
};

State& Report()
{
    static State state;
    return state;
}

} // namespace

void StartupReport::Begin()
{
    Report() = State{};
}

void StartupReport::NotRead(const std::string& what)
{
    State& report = Report();
    if (report.Finished)
        return;
    if (std::find(report.Missing.begin(), report.Missing.end(), what) == report.Missing.end())
        report.Missing.push_back(what);
}

void StartupReport::Finish()
{
    State& report = Report();
    if (report.Finished)
        return;
    report.Finished = true;
    if (report.Missing.empty()) {
        ENGINE_INFO("Files loaded successfully!");
        return;
    }
    std::string list;
    for (const std::string& what : report.Missing)
        list += (list.empty() ? "" : ", ") + what;
    ENGINE_WARN("Not every file could be read at start (see the lines above), the game goes on without: {0}", list);
}

std::vector<std::string> StartupReport::Missing()
{
    return Report().Missing;
}

} // namespace Engine
