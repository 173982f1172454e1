#include "Engine/core/StartupReport.h"

#include <algorithm>

#include "Engine/core/Log.h"

namespace Engine {

namespace {

struct State {
    std::vector<std::string> Missing;
    std::vector<std::string> PartlyRead;
    bool Finished = false;
};

bool Holds(const std::vector<std::string>& list, const std::string& what)
{
    return std::find(list.begin(), list.end(), what) != list.end();
}

std::string Joined(const std::vector<std::string>& list)
{
    std::string joined;
    for (const std::string& what : list)
        joined += (joined.empty() ? "" : ", ") + what;
    return joined;
}

State& Report()
{
    static State state;
    return state;
}

struct Entry {
    std::string Path;
    std::string Words;
    // The entry's file was first listed as read in part while this entry was
    // read: a reader that then gives it up takes that mark back.
    bool ListedReadInPart = false;
};

// The library entries being read, the innermost last.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

// The innermost entry being read whose file is `what`, if any.
Entry* EntryOf(const std::string& what)
{
    std::vector<Entry>& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->Path == what)
            return &*it;
    return nullptr;
}

// `what`, with the entry whose file it is when one is being read.
std::string WithEntry(const std::string& what)
{
    const Entry* entry = EntryOf(what);
    return entry ? what + " as " + entry->Words : what;
}

void Erase(std::vector<std::string>& list, const std::string& what)
{
    list.erase(std::remove(list.begin(), list.end(), what), list.end());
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
    const std::string listed = WithEntry(what);
    if (Holds(report.Missing, listed))
        return;
    report.Missing.push_back(listed);
    // Not read at all, in the end: not listed twice. Within an entry only the
    // mark this entry's reading left goes; one left by reading the same file
    // as something else (the start scene) still holds for that.
    Erase(report.PartlyRead, listed);
    if (Entry* entry = EntryOf(what); entry && entry->ListedReadInPart) {
        Erase(report.PartlyRead, what);
        entry->ListedReadInPart = false;
    }
}

void StartupReport::ReadInPart(const std::string& what)
{
    State& report = Report();
    if (report.Finished || Holds(report.Missing, WithEntry(what)) || Holds(report.PartlyRead, what))
        return;
    report.PartlyRead.push_back(what);
    if (Entry* entry = EntryOf(what))
        entry->ListedReadInPart = true;
}

void StartupReport::Finish()
{
    State& report = Report();
    if (report.Finished)
        return;
    report.Finished = true;
    if (report.Missing.empty() && report.PartlyRead.empty()) {
        ENGINE_INFO("Files loaded successfully!");
        return;
    }
    std::string list;
    if (!report.Missing.empty())
        list = "the game goes on without: " + Joined(report.Missing);
    if (!report.PartlyRead.empty())
        list += (list.empty() ? "the game goes on with these read in part: " : "; read in part: ") +
                Joined(report.PartlyRead);
    ENGINE_WARN("Not every file could be read at start (see the lines above), {0}", list);
}

std::vector<std::string> StartupReport::Missing()
{
    return Report().Missing;
}

std::vector<std::string> StartupReport::PartlyRead()
{
    return Report().PartlyRead;
}

StartupReport::EntryFile::EntryFile(std::string path, std::string entry)
{
    Entries().push_back({std::move(path), std::move(entry), false});
}

StartupReport::EntryFile::~EntryFile()
{
    Entries().pop_back();
}

} // namespace Engine
