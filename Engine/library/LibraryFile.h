#pragma once

#include <functional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/RegularFile.h"
#include "Engine/core/UnknownKeys.h"

namespace Engine::LibraryFile {

// The keys of one entry that its reader passes over, in the entry itself or
// in a map inside it; Read names each with the file, its line and the entry.
class IgnoredKeys {
public:
    struct Key {
        UnknownKey Found;
        std::string Within; // the map it stands in ("\"Specification\""); empty for the entry
        bool LastRead = false; // a repeated key's value replaced the first one's
    };
    // Which value of a key given twice the reader keeps: a lookup finds the
    // first; a reader that walks the map keeps the last.
    enum Kept { FirstRead, LastRead };

    // The keys as Engine::UnknownKeys finds them in the map `within` names.
    void Note(const std::vector<UnknownKey>& keys, const std::string& within = "", Kept kept = FirstRead)
    {
        for (const UnknownKey& key : keys)
            m_Keys.push_back({key, within, kept == LastRead});
    }
    const std::vector<Key>& Keys() const { return m_Keys; }

private:
    std::vector<Key> m_Keys;
};

// Builds one entry and enters it into the library; throws (a YAML::Exception
// whose text says what is wrong, as LibraryEntry.h makes them) to skip it.
// Notes the keys it does not know in `ignored`, before anything can throw.
using EntryReader = std::function<void(const YAML::Node& entry, IgnoredKeys& ignored)>;

// Reads a library file: logs "Deserialize <library>...\n\tfile: <path>", then
// hands every element of the top-level sequence `sequenceKey` to `readEntry`,
// in file order. An empty file, or an absent, null or empty sequence, adds
// nothing and is warned and listed by the start-up report as not read: every
// name asked of the library then gets its default.
//
// Whatever reading passes over makes the file count as read in part: the
// start-up report lists it so, and a save over it keeps it as "<path>.bak"
// first. That is
// - an entry skipped: one that is not a map, or takes keys through a YAML
//   merge key ("<<", which the YAML library does not resolve), or whose reading
//   throws (a missing required key, a value of the wrong type). Each is logged
//   once with the file and its line, the entry's place in the sequence and its
//   name (its value of `nameKey`), and what is wrong; the entries after it are
//   still read.
// - a key the reader does not know, at the top of the file (other than
//   `library` and `sequenceKey`) or noted by `readEntry`, or a known key given
//   a second time in one map: ignored, and warned once with the file, its
//   line and the entry.
// - a value of `library` other than "Untitled", which a save writes there.
// - two entries that entered under one name: only the later one stays in the
//   library; one warning per name gives the lines of all its entries.
//
// No YAML error escapes: a file that is missing or does not parse, or whose
// sequence is not a sequence, is logged with the file (and line) and read no
// further. Returns false when the file as a whole could not be read.
bool Read(const std::string& library, const std::string& path, const std::string& sequenceKey,
          const std::string& nameKey, const EntryReader& readEntry);

// Writes the text as ReplaceFile (Engine/core/FileReplacement.h) does, the
// library named in its error line: all of it, or nothing and the old file as
// it was; a symbolic link is followed to its target and kept. A text larger
// than a library file may hold is not written: Read would refuse it. Returns
// whether the file was replaced; when not, `reason` (when given) says why in
// a few words, for the editor's row.
bool Write(const std::string& library, const std::string& path, const std::string& text,
           std::string* reason = nullptr);
// The same for a file whose reader takes up to `readersLimit` (a scene file).
bool Write(const std::string& library, const std::string& path, const std::string& text,
           const FileLimit& readersLimit, std::string* reason = nullptr);
// The emitter's text, ended by a line feed; an emitter in error writes nothing.
bool Write(const std::string& library, const std::string& path, const YAML::Emitter& out,
           std::string* reason = nullptr);

// Keeps what the file at `path` holds as "<path>.bak", written as Write does
// (up to `limit`), before a save replaces a file that was read only in part.
// False when the file could not be read (its reason in `reason`) or the copy
// not written (logged by Write): the save must not go on then; `shortReason`
// (when given) says why in a few words. Ask CanReplace
// (Engine/core/FileReplacement.h) first: a save refused anyway must leave an
// older backup as it was.
bool KeepBackup(const std::string& library, const std::string& path, const FileLimit& limit, std::string& reason,
                std::string* shortReason = nullptr);

// Writes a library file as Write does: logs "Serialize <library>...\n\tfile:
// <path>", then a map with the key `library` (value "Untitled") and the
// sequence `sequenceKey`, whose elements `writeEntries` emits. Once the file
// is replaced it logs "<library> written to <path>". A file that was read only
// in part is first kept as "<path>.bak"; when that copy cannot be written the
// save is refused and the file left as it was. A save Write refuses anyway
// (too large, not permitted) writes no copy: an older one stays as it was. When the file is not
// replaced, `reason` (when given) says why in a few words.
bool WriteLibrary(const std::string& library, const std::string& path, const std::string& sequenceKey,
                  const std::function<void(YAML::Emitter& out)>& writeEntries, std::string* reason = nullptr);

// WriteLibrary over a whole table, one `writeEntry(out, asset)` per entry in
// the table's order.
template <typename Table, typename WriteEntry>
bool WriteTable(const std::string& library, const std::string& path, const std::string& sequenceKey,
                const Table& table, WriteEntry&& writeEntry, std::string* reason = nullptr)
{
    return WriteLibrary(
        library, path, sequenceKey,
        [&](YAML::Emitter& out) {
            for (const auto& entry : table)
                writeEntry(out, entry.second);
        },
        reason);
}

} // namespace Engine::LibraryFile
