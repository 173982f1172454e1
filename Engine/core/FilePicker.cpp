/*
 * Shows open and save dialogs by running zenity or kdialog as a child process, and checks the path
 * that comes back. Each pick finds a chooser, builds its argument list, runs it through one shared
 * CommandRunner and reads the exit status as a Reply. Opening then demands a regular file; saving
 * demands an existing folder, may append the filter's extension and returns to the dialog when the
 * user declines to replace a file. Cancelling, failure and refusal all give an empty string, so
 * only the Refusal argument tells a refused path apart.
 */
#include "Engine/core/FilePicker.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "Engine/core/Application.h"
#include "Engine/core/FileFilter.h"
#include "Engine/core/Log.h"
#include "Engine/core/NativeWindowId.h"
#include "Engine/core/RegularFile.h"

namespace Engine {

namespace {

enum class Dialog { Open, Save };
enum class ChooserKind { Zenity, KDialog };
// Chooser exit statuses: 0 chosen or yes, 1 cancelled or no.
enum class Reply { Yes, No, Failed };

struct Chooser {
    ChooserKind Kind;
    std::string Program;
    std::string Parent; // X11 window id in hex, empty when there is no window
    std::string Folder; // where the dialog starts, empty when unknown
};

// The one runner that all dialogs share, made at first use. It returns the owning pointer by
// reference so that SetCommandRunner can swap it; that function turns null into a default runner,
// so callers here dereference it without a check.
std::unique_ptr<CommandRunner>& Runner()
{
    static std::unique_ptr<CommandRunner> runner = std::make_unique<CommandRunner>();
    return runner;
}

// An empty result makes the argument builders leave out the options that attach the dialog to a
// window. An id of 255 becomes "0xff".
std::string ParentWindow()
{
    if (!Application::Exists())
        return {};
    const unsigned long id = NativeWindowId(Application::Get().GetWindow());
    if (id == 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

std::optional<Chooser> FindChooser()
{
    const struct {
        ChooserKind Kind;
        const char* Name;
    } candidates[] = {{ChooserKind::Zenity, "zenity"}, {ChooserKind::KDialog, "kdialog"}};

    // The order is the preference: kdialog is looked up only when zenity is not found. The search
    // runs again for each pick, so a chooser installed meanwhile is found.
    for (const auto& candidate : candidates) {
        std::string program = Runner()->FindProgram(candidate.Name);
        if (program.empty())
            continue;
        // With an error code, a current folder that no longer exists gives an empty path instead
        // of an exception.
        std::error_code error;
        std::string folder = std::filesystem::current_path(error).string();
        return Chooser{candidate.Kind, std::move(program), ParentWindow(), std::move(folder)};
    }
    ENGINE_WARN("No file dialog can be shown: neither zenity nor kdialog is installed");
    return std::nullopt;
}

// Both choosers split their filter texts at these characters.
std::string CleanDescription(std::string description)
{
    for (char& c : description) {
        if (c == '|' || c == '\n')
            c = ' ';
    }
    return description;
}

std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

const char* Title(Dialog dialog)
{
    return dialog == Dialog::Open ? "Open File" : "Save File";
}

// The first element is the program itself. The two choosers want the filter in opposite order:
// "Scene (*.scene)" with "*.scene" becomes "--file-filter=Scene (*.scene) | *.scene" for zenity
// and "*.scene|Scene (*.scene)" for kdialog.
std::vector<std::string> FileDialogArguments(const Chooser& chooser, Dialog dialog, const FileFilter& filter)
{
    std::vector<std::string> arguments{chooser.Program};
    if (chooser.Kind == ChooserKind::Zenity) {
        arguments.push_back("--file-selection");
        arguments.push_back(std::string("--title=") + Title(dialog));
        if (dialog == Dialog::Save) {
            arguments.push_back("--save");
            arguments.push_back("--confirm-overwrite");
        }
        if (!chooser.Parent.empty()) {
            arguments.push_back("--modal");
            arguments.push_back("--attach=" + chooser.Parent);
        }
        // The trailing slash makes zenity open the folder rather than propose a name.
        if (!chooser.Folder.empty())
            arguments.push_back("--filename=" + chooser.Folder + "/");
        for (const FileFilter::Entry& entry : filter.Entries)
            arguments.push_back("--file-filter=" + CleanDescription(entry.Description) + " | " + Join(entry.Patterns, " "));
        return arguments;
    }

    // kdialog: one "patterns|description" line per filter.
    std::vector<std::string> lines;
    for (const FileFilter::Entry& entry : filter.Entries)
        lines.push_back(Join(entry.Patterns, " ") + "|" + CleanDescription(entry.Description));
    if (!chooser.Parent.empty()) {
        arguments.push_back("--attach");
        arguments.push_back(chooser.Parent);
    }
    arguments.push_back("--title");
    arguments.push_back(Title(dialog));
    arguments.push_back(dialog == Dialog::Open ? "--getopenfilename" : "--getsavefilename");
    // kdialog takes the start folder and the filter by position, so neither may be left out: "."
    // and "*" fill in for a missing one.
    arguments.push_back(chooser.Folder.empty() ? "." : chooser.Folder);
    arguments.push_back(lines.empty() ? "*" : Join(lines, "\n"));
    return arguments;
}

std::vector<std::string> QuestionArguments(const Chooser& chooser, const std::string& text)
{
    std::vector<std::string> arguments{chooser.Program};
    if (chooser.Kind == ChooserKind::Zenity) {
        arguments.push_back("--question");
        arguments.push_back(std::string("--title=") + Title(Dialog::Save));
        // The text holds a file name, and without this option zenity would read a '&' or '<' in it
        // as markup.
        arguments.push_back("--no-markup");
        if (!chooser.Parent.empty()) {
            arguments.push_back("--modal");
            arguments.push_back("--attach=" + chooser.Parent);
        }
        arguments.push_back("--text=" + text);
        return arguments;
    }
    if (!chooser.Parent.empty()) {
        arguments.push_back("--attach");
        arguments.push_back(chooser.Parent);
    }
    arguments.push_back("--title");
    arguments.push_back(Title(Dialog::Save));
    arguments.push_back("--warningyesno");
    arguments.push_back(text);
    return arguments;
}

// Sorts the outcome into yes, no and failed, and logs only the failures. The output is handed over
// for a yes alone, so after any other reply the caller's string is unchanged.
Reply RunChooser(const Chooser& chooser, const std::vector<std::string>& arguments, std::string* output)
{
    CommandResult result = Runner()->Run(arguments);
    // 127 is what a child reports when its program could not be executed.
    if (!result.Launched || result.ExitCode == 127) {
        ENGINE_WARN("No file dialog can be shown: {0} could not be started ({1})", chooser.Program,
                    result.Launched ? std::string("exit status 127") : result.Error);
        return Reply::Failed;
    }
    if (result.ExitCode == 0) {
        if (output)
            *output = std::move(result.Output);
        return Reply::Yes;
    }
    if (result.ExitCode == 1)
        return Reply::No;
    // A negative status is no exit code to print, so the runner's own error text is logged in its
    // place.
    ENGINE_WARN("The file dialog {0} failed ({1})", chooser.Program,
                result.ExitCode < 0 ? result.Error : "exit status " + std::to_string(result.ExitCode));
    return Reply::Failed;
}

// The chooser ends the path with one newline; everything before it, blanks
// included, is the name.
std::string ChosenPath(std::string output)
{
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace

void FilePicker::SetCommandRunner(std::unique_ptr<CommandRunner> runner)
{
    Runner() = runner ? std::move(runner) : std::make_unique<CommandRunner>();
}

namespace {

// Nothing is opened or saved: the path and why, for the caller's row.
std::string Refuse(FilePicker::Refusal* refused, const std::string& path, std::string reason)
{
    if (refused)
        *refused = {path, std::move(reason)};
    return {};
}

} // namespace

std::string FilePicker::PickOpenPath(const char* filter, Refusal* refused)
{
    // Cleared before anything can return, so that a cancelled dialog does not leave the reason of
    // an earlier call behind.
    if (refused)
        *refused = {};
    const std::optional<Chooser> chooser = FindChooser();
    if (!chooser)
        return {};

    std::string output;
    if (RunChooser(*chooser, FileDialogArguments(*chooser, Dialog::Open, FileFilter::Parse(filter)), &output) != Reply::Yes)
        return {};
    const std::string path = ChosenPath(std::move(output));
    if (path.empty())
        return {};

    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes and a dangling one is
    // refused.
    if (::stat(path.c_str(), &info) != 0) {
        // Saved before the log call, which may change errno.
        const int error = errno;
        ENGINE_WARN("{0} is not an existing file; nothing is opened", path);
        return Refuse(refused, path, ShortErrorReason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ENGINE_WARN("{0} is not an existing file ({1}); nothing is opened", path, NotAFileReason(info.st_mode));
        return Refuse(refused, path, NotAFileShortReason(info.st_mode));
    }
    return path;
}

std::string FilePicker::PickSavePath(const char* filter, Refusal* refused)
{
    if (refused)
        *refused = {};
    const std::optional<Chooser> chooser = FindChooser();
    if (!chooser)
        return {};
    const FileFilter parsed = FileFilter::Parse(filter);
    const std::string extension = parsed.DefaultExtension();
    const std::vector<std::string> arguments = FileDialogArguments(*chooser, Dialog::Save, parsed);

    // Only a "No" to the replace question comes round again; every other outcome returns. The
    // arguments do not change between rounds, so they are built once above.
    for (;;) {
        std::string output;
        if (RunChooser(*chooser, arguments, &output) != Reply::Yes)
            return {};
        std::string path = ChosenPath(std::move(output));
        if (path.empty())
            return {};

        // The filesystem checks below take this error code, so a path that cannot be examined
        // counts as false rather than throwing.
        std::error_code error;
        const std::filesystem::path chosen(path);
        if (std::filesystem::is_directory(chosen, error)) {
            ENGINE_WARN("{0} is a folder; nothing is saved", path);
            return Refuse(refused, path, "a folder");
        }
        const std::filesystem::path folder = chosen.parent_path();
        // A bare name such as "level" has an empty parent path and means the current folder, so
        // there is no folder to check.
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            if (std::filesystem::exists(folder, error)) {
                ENGINE_WARN("{0} lies under {1}, which is not a folder; nothing is saved", path, folder.string());
                return Refuse(refused, path, "under a file, not a folder");
            }
            ENGINE_WARN("The folder of {0} does not exist; nothing is saved", path);
            return Refuse(refused, path, "no such folder");
        }

        // Any extension counts, not just the filter's: with "*.scene", "level.v2" is kept as typed
        // while "level" goes on to become "level.scene".
        if (extension.empty() || chosen.filename().has_extension())
            return path;

        // The chooser confirmed only the name as typed; the name we save to
        // is a different file and may exist too.
        path += "." + extension;
        if (!std::filesystem::exists(path, error))
            return path;
        const std::string question = std::filesystem::path(path).filename().string() +
                                     " already exists.\nDo you want to replace it?";
        // No output is asked for, since the answer lies in the exit status alone.
        const Reply reply = RunChooser(*chooser, QuestionArguments(*chooser, question), nullptr);
        if (reply == Reply::Yes)
            return path;
        // A question that could not be shown is not taken as consent, and asking again could fail
        // the same way without end.
        if (reply == Reply::Failed)
            return {};
        // "No": back to the dialog, as the common save dialog does.
    }
}

} // namespace Engine
