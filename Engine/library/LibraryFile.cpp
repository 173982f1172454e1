#include "Engine/library/LibraryFile.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/core/FileReplacement.h"
#include "Engine/core/FirstMet.h"
#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/core/YamlError.h"

namespace Engine::LibraryFile {

namespace {

// The editor writes a few kilobytes; far more is not a library of this game,
// and the YAML reader would take many times its size in memory.
constexpr FileLimit LibraryFiles{Megabytes(64), "a library file"};

// The value of the library's own key at the top of the file, as a save writes it.
constexpr const char* WrittenTitle = "Untitled";

// "file:line" for a mark the YAML library gives, or the file alone.
std::string Where(const std::string& path, const YAML::Mark& mark)
{
    if (mark.is_null())
        return path;
    return path + ":" + std::to_string(mark.line + 1);
}

// "file:line" for a line from 1 on, or the file alone for none (0).
std::string Where(const std::string& path, int line)
{
    return line > 0 ? path + ":" + std::to_string(line) : path;
}

// "entry 3 \"Knight\"": the entry's place in the sequence (from 1) and its
// name, when it has one that is a plain value.
std::string EntryName(const YAML::Node& entry, std::size_t place, const std::string& nameKey)
{
    std::string name = "entry " + std::to_string(place);
    if (entry.IsMap()) {
        // Asked through a const node, a missing key gives one that throws
        // when asked its type.
        const YAML::Node value = entry[nameKey];
        if (value.IsDefined() && value.IsScalar())
            name += " \"" + value.Scalar() + "\"";
    }
    return name;
}

// The library files read in part or not at all (a parse error, a skipped
// entry, a key not known, an entry replaced by a later one of its name):
// saving over one would lose what reading left out.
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

// Before a file read in part is replaced by a text of `textBytes`, what it
// held is kept beside it as "<file>.bak" (written as safely as the file
// itself). False when that could not be done: the save must not go on. A
// save that will be refused anyway (too large, not permitted) goes on to
// say why, and an older backup stays as it was.
bool KeepWhatReadingLeftOut(const std::string& library, const std::string& path, size_t textBytes,
                            std::string* shortReason)
{
    std::error_code error;
    if (ReadIncompletely().count(Key(path)) == 0 || !std::filesystem::is_regular_file(path, error))
        return true;
    if (!CanReplace(path, textBytes, LibraryFiles))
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
        if (!name.IsDefined() || !name.IsScalar())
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

// What reading a file passed over: each makes the file read in part.
struct PassedOver {
    bool Skipped = false;  // an entry left out
    bool Repeated = false; // an entry replaced by a later one of its name
    bool Ignored = false;  // a key not known
    bool Any() const { return Skipped || Repeated || Ignored; }
};

// "<<" as a key of a map: YAML's merge key, plain or tagged "!!merge" (a
// quoted "<<" is a key like any other). The YAML library keeps it as a key of
// that name rather than bringing in the keys it points at.
bool IsMergeKey(const YAML::Node& key)
{
    return key.IsScalar() && key.Scalar() == "<<" && (key.Tag() == "?" || key.Tag() == "tag:yaml.org,2002:merge");
}

// The mark of a merge key in the entry or in a map that is one of its values
// (the deepest maps an entry of any library holds), if there is one.
std::optional<YAML::Mark> MergeKeyIn(const YAML::Node& entry)
{
    for (const auto& pair : entry) {
        if (IsMergeKey(pair.first))
            return pair.first.Mark();
        if (pair.second.IsMap())
            for (const auto& inner : pair.second)
                if (IsMergeKey(inner.first))
                    return inner.first.Mark();
    }
    return std::nullopt;
}

// One warning for a key that reading passes over; `entry` names the entry it
// stands in ("entry 2 \"Knight\""), empty at the top of the file.
void WarnIgnored(const std::string& library, const std::string& path, const std::string& entry,
                 const IgnoredKeys::Key& key)
{
    const std::string& name = key.Found.Name;
    const std::string place = entry.empty() ? "" : entry + ": ";
    const std::string within = key.Within.empty() ? "" : " in " + key.Within;
    const std::string where = Where(path, key.Found.Line);
    if (!key.Found.IsName)
        ENGINE_WARN("{}: {}: {}a key that is not a name{} is ignored", library, where, place, within);
    else if (key.Found.Repeated && key.LastRead)
        ENGINE_WARN("{}: {}: {}a second \"{}\"{} replaces the first; only the last is read", library, where, place,
                    name, within);
    else if (key.Found.Repeated)
        ENGINE_WARN("{}: {}: {}a second \"{}\"{} is ignored; only the first is read", library, where, place, name,
                    within);
    else if (name == "<<")
        ENGINE_WARN("{}: {}: {}the merge key \"<<\"{} is not read; what it would bring in is ignored", library, where,
                    place, within);
    else
        ENGINE_WARN("{}: {}: {}the key \"{}\"{} is not known; it is ignored", library, where, place, name, within);
}

bool ReadEntries(const std::string& library, const std::string& path, const std::string& sequenceKey,
                 const std::string& nameKey, const EntryReader& readEntry, PassedOver& passed)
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
    for (const UnknownKey& key : UnknownKeys(root, {std::string_view(library), std::string_view(sequenceKey)})) {
        WarnIgnored(library, path, "", {key, "", false});
        passed.Ignored = true;
    }
    // The library's name is written as "Untitled" by every save: any other
    // value would be lost by one.
    const YAML::Node title = std::as_const(root)[library];
    if (title.IsDefined() && !(title.IsScalar() && title.Scalar() == WrittenTitle)) {
        ENGINE_WARN("{}: {}: the value of \"{}\" is not read; a save writes \"{}\" there", library,
                    Where(path, title.Mark()), library, WrittenTitle);
        passed.Ignored = true;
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
    std::set<std::tuple<int, std::string, std::string>> warned; // line, map and name of each key not known
    std::size_t place = 0;
    for (const YAML::Node& entry : sequence) {
        ++place;
        const std::string name = EntryName(entry, place, nameKey);
        if (!entry.IsMap()) {
            ENGINE_ERROR("{}: {}: {} is skipped: it is not a map of keys and values", library,
                         Where(path, entry.Mark()), name);
            passed.Skipped = true;
            continue;
        }
        if (const std::optional<YAML::Mark> merge = MergeKeyIn(entry)) {
            ENGINE_ERROR("{}: {}: {} is skipped: it takes keys through the merge key \"<<\", and merge keys are not "
                         "read",
                         library, Where(path, *merge), name);
            passed.Skipped = true;
            continue;
        }
        IgnoredKeys ignored;
        try {
            readEntry(entry, ignored);
            entered.Note(entry, nameKey);
        } catch (const YAML::Exception& e) {
            const YAML::Mark mark = e.mark.is_null() ? entry.Mark() : e.mark;
            ENGINE_ERROR("{}: {}: {} is skipped: {}", library, Where(path, mark), name, e.msg);
            passed.Skipped = true;
        } catch (const std::exception& e) {
            ENGINE_ERROR("{}: {}: {} is skipped: {}", library, Where(path, entry.Mark()), name, e.what());
            passed.Skipped = true;
        }
        for (const IgnoredKeys::Key& key : ignored.Keys()) {
            passed.Ignored = true;
            // A map that many entries take through an alias is one place of
            // the file: said once, with the first entry.
            if (warned.insert({key.Found.Line, key.Within, key.Found.Name}).second)
                WarnIgnored(library, path, name, key);
        }
    }
    passed.Repeated = entered.WarnRepeated(library, path);
    return true;
}

} // namespace

bool Read(const std::string& library, const std::string& path, const std::string& sequenceKey,
          const std::string& nameKey, const EntryReader& readEntry)
{
    PassedOver passed;
    const bool read = ReadEntries(library, path, sequenceKey, nameKey, readEntry, passed);
    if (passed.Any())
        StartupReport::ReadInPart(path);
    NoteIncomplete(path, !read || passed.Any());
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
    out << YAML::Key << library << YAML::Value << WrittenTitle;
    out << YAML::Key << sequenceKey << YAML::Value << YAML::BeginSeq;
    writeEntries(out);
    out << YAML::EndSeq << YAML::EndMap;
    // An emitter in error writes nothing (Write says why), so nothing is
    // backed up for it either.
    if (out.good() && !KeepWhatReadingLeftOut(library, path, out.size() + 1 /* Write's line feed */, reason))
        return false;
    if (!Write(library, path, out, reason))
        return false;
    // The file now holds the library as it is, and the backup what it held.
    NoteIncomplete(path, false);
    ENGINE_INFO("{} written to {}", library, path);
    return true;
}

} // namespace Engine::LibraryFile
