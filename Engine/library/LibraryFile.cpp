#include "Engine/library/LibraryFile.h"

#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Engine/core/FileReplacement.h"
#include "Engine/core/FirstMet.h"
#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/YamlError.h"

namespace Engine::LibraryFile {

namespace {

// The editor writes a few kilobytes; far more is not a library of this game,
// and the YAML reader would take many times its size in memory.
constexpr FileLimit LibraryFiles{Megabytes(64), "a library file"};

// "file:line" for a mark the YAML library gives, or the file alone.
std::string Where(const std::string& path, const YAML::Mark& mark)
{
    if (mark.is_null())
        return path;
    return path + ":" + std::to_string(mark.line + 1);
}

// "entry 3 \"Knight\"": the entry's place in the sequence (from 1) and its
// name, when it has one that is a plain value.
std::string EntryName(const YAML::Node& entry, std::size_t place, const std::string& nameKey)
{
    std::string name = "entry " + std::to_string(place);
    if (entry.IsMap()) {
        const YAML::Node value = entry[nameKey];
        if (value.IsScalar())
            name += " \"" + value.Scalar() + "\"";
    }
    return name;
}

// The library files read in part or not at all (a parse error, a skipped
// entry, an entry replaced by a later one of its name): saving over one would
// lose what reading left out.
std::set<std::string>& ReadIncompletely()
{
    static std::set<std::string> paths;
    return paths;
}

std::string Key(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// Marks the file as read in part (or not) until it is read whole or saved.
void NoteIncomplete(const std::string& path, bool incomplete)
{
    if (incomplete)
        ReadIncompletely().insert(Key(path));
    else
        ReadIncompletely().erase(Key(path));
}

// Before a file read in part is replaced, what it held is kept beside it as
// "<file>.bak" (written as safely as the file itself). False when that could
// not be done: the save must not go on.
bool KeepWhatReadingLeftOut(const std::string& library, const std::string& path, std::string* shortReason)
{
    std::error_code error;
    if (ReadIncompletely().count(Key(path)) == 0 || !std::filesystem::is_regular_file(path, error))
        return true;
    std::string reason;
    if (!KeepBackup(library, path, LibraryFiles, reason, shortReason)) {
        ENGINE_ERROR("{}: not saved: {} was read in part and could not be kept as {}.bak{}; the file is left as it was",
                     library, path, path, reason.empty() ? "" : " (" + reason + ")");
        return false;
    }
    ENGINE_WARN("{}: {} was read in part; the file as it was is kept as {}.bak", library, path, path);
    return true;
}

// An empty library is read without complaint by the rules of the format, but
// at start it leaves every name to its default (every material grey, every
// mesh a cube): say so, and count the file as not read.
void ReportNoEntries(const std::string& library, const std::string& path, const std::string& why)
{
    ENGINE_WARN("{}: {} {}: the library has no entries, so every name asked of it gets its default", library, path,
                why);
    StartupReport::NotRead(path);
}

// "3 and 9", "3, 5 and 9".
std::string ListOfLines(const std::vector<int>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    return text;
}

// The lines of the entries that entered under each name, names in the order
// first met, so that the warnings follow the file.
class EnteredNames {
public:
    void Note(const YAML::Node& entry, const std::string& nameKey)
    {
        const YAML::Node name = entry[nameKey];
        if (!name.IsScalar())
            return;
        m_Names.For(name.Scalar(), [&] { return Name{name.Scalar(), {}}; }).Lines.push_back(entry.Mark().line + 1);
    }

    // One warning per name that more than one entry bears; true when there
    // was one: only the last of them is in the library, so the file is read
    // in part.
    bool WarnRepeated(const std::string& library, const std::string& path) const
    {
        bool repeated = false;
        for (const Name& name : m_Names.Items) {
            if (name.Lines.size() < 2)
                continue;
            repeated = true;
            ENGINE_WARN("{}: {}: {} entries are named \"{}\", on lines {}; only the last one (line {}) is used",
                        library, path, name.Lines.size(), name.Text, ListOfLines(name.Lines), name.Lines.back());
        }
        return repeated;
    }

private:
    struct Name {
        std::string Text;
        std::vector<int> Lines;
    };
    FirstMet<std::string, Name> m_Names;
};

} // namespace

namespace {

bool ReadEntries(const std::string& library, const std::string& path, const std::string& sequenceKey,
                 const std::string& nameKey, const std::function<bool(const YAML::Node& entry)>& readEntry,
                 bool& skipped, bool& repeated)
{
    ENGINE_INFO("Deserialize {}...\n\tfile: {}", library, path);

    std::string reason;
    const std::optional<std::string> text = RegularFile::ReadText(path, LibraryFiles, reason);
    if (!text) {
        ENGINE_ERROR("{}: cannot open {}: {}; no entries read", library, path, reason);
        StartupReport::NotRead(path);
        return false;
    }
    YAML::Node root;
    try {
        root = YAML::Load(*text);
    } catch (const YAML::Exception& e) {
        ENGINE_ERROR("{}: {}: {}; no entries read", library, Where(path, e.mark), YamlErrorInWords(e));
        StartupReport::NotRead(path);
        return false;
    }
    if (!root.IsMap() && !root.IsNull()) {
        ENGINE_ERROR("{}: {}: the file is not a map; no entries read", library, Where(path, root.Mark()));
        StartupReport::NotRead(path);
        return false;
    }

    // Looked up through a const node: a missing key must not be inserted.
    if (root.IsNull()) {
        ReportNoEntries(library, path, "is empty");
        return true;
    }
    const YAML::Node sequence = std::as_const(root)[sequenceKey];
    if (!sequence.IsDefined() || sequence.IsNull() || (sequence.IsSequence() && sequence.size() == 0)) {
        ReportNoEntries(library, path, "holds no \"" + sequenceKey + "\" entries");
        return true;
    }
    if (!sequence.IsSequence()) {
        ENGINE_ERROR("{}: {}: \"{}\" is not a sequence; no entries read", library, Where(path, sequence.Mark()),
                     sequenceKey);
        StartupReport::NotRead(path);
        return false;
    }

    EnteredNames entered;
    std::size_t place = 0;
    for (const YAML::Node& entry : sequence) {
        ++place;
        if (entry.IsScalar()) {
            ENGINE_ERROR("{}: {}: {} is skipped: it is not a map of keys and values", library,
                         Where(path, entry.Mark()), EntryName(entry, place, nameKey));
            skipped = true;
            continue;
        }
        try {
            if (readEntry(entry))
                entered.Note(entry, nameKey);
        } catch (const YAML::Exception& e) {
            const YAML::Mark mark = e.mark.is_null() ? entry.Mark() : e.mark;
            ENGINE_ERROR("{}: {}: {} is skipped: {}", library, Where(path, mark), EntryName(entry, place, nameKey),
                         e.msg);
            skipped = true;
        } catch (const std::exception& e) {
            ENGINE_ERROR("{}: {}: {} is skipped: {}", library, Where(path, entry.Mark()),
                         EntryName(entry, place, nameKey), e.what());
            skipped = true;
        }
    }
    if (skipped)
        StartupReport::NotRead("entries of " + path);
    repeated = entered.WarnRepeated(library, path);
    if (repeated)
        StartupReport::ReadInPart(path);
    return true;
}

} // namespace

bool Read(const std::string& library, const std::string& path, const std::string& sequenceKey,
          const std::string& nameKey, const std::function<bool(const YAML::Node& entry)>& readEntry)
{
    bool skipped = false;
    bool repeated = false;
    const bool read = ReadEntries(library, path, sequenceKey, nameKey, readEntry, skipped, repeated);
    NoteIncomplete(path, !read || skipped || repeated);
    return read;
}

bool Write(const std::string& library, const std::string& path, const std::string& text, std::string* reason)
{
    return Write(library, path, text, LibraryFiles, reason);
}

bool Write(const std::string& library, const std::string& path, const std::string& text,
           const FileLimit& readersLimit, std::string* reason)
{
    return ReplaceFile(library, path, text, readersLimit, reason);
}

bool Write(const std::string& library, const std::string& path, const YAML::Emitter& out, std::string* reason)
{
    if (!out.good()) {
        ENGINE_ERROR("{}: cannot write {}: {}; the file is left as it was", library, path, out.GetLastError());
        if (reason)
            *reason = "could not be put into words";
        return false;
    }
    // The emitter ends the last line without its line feed.
    return Write(library, path, std::string(out.c_str(), out.size()) + "\n", reason);
}

bool KeepBackup(const std::string& library, const std::string& path, const FileLimit& limit, std::string& reason,
                std::string* shortReason)
{
    std::string whyNotRead;
    const std::optional<std::string> original = RegularFile::ReadText(path, limit, reason, &whyNotRead);
    if (!original) {
        if (shortReason)
            *shortReason = "its .bak cannot be kept: " + whyNotRead;
        return false;
    }
    std::string whyNotWritten;
    if (Write(library, path + ".bak", *original, limit, &whyNotWritten))
        return true;
    if (shortReason)
        *shortReason = "its .bak cannot be kept: " + whyNotWritten;
    return false;
}

bool WriteLibrary(const std::string& library, const std::string& path, const std::string& sequenceKey,
                  const std::function<void(YAML::Emitter& out)>& writeEntries, std::string* reason)
{
    ENGINE_INFO("Serialize {}...\n\tfile: {}", library, path);
    YAML::Emitter out;
    out << YAML::BeginMap;
    out << YAML::Key << library << YAML::Value << "Untitled";
    out << YAML::Key << sequenceKey << YAML::Value << YAML::BeginSeq;
    writeEntries(out);
    out << YAML::EndSeq << YAML::EndMap;
    // An emitter in error writes nothing (Write says why), so nothing is
    // backed up for it either.
    if (out.good() && !KeepWhatReadingLeftOut(library, path, reason))
        return false;
    if (!Write(library, path, out, reason))
        return false;
    // The file now holds the library as it is, and the backup what it held.
    NoteIncomplete(path, false);
    ENGINE_INFO("{} written to {}", library, path);
    return true;
}

} // namespace Engine::LibraryFile
