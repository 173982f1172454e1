#pragma once

#include <string>
#include <vector>

namespace Engine {

// What could not be read while the program starts. Every reader names the
// file it could not read, or read only in part; when the main loop starts the
// application sums it up in one line, so a player is not told that all went
// well when a library or the start scene was missing.
class StartupReport {
public:
    // Starts an empty report: each start of an application has its own.
    static void Begin();
    // Collected until Finish; later calls (an editor action, a test) are not.
    // Within an EntryFile of `what`, `what` is listed with its entry.
    static void NotRead(const std::string& what);
    // A file the game uses, but not all of it (a face it dropped, a picture it
    // left blank). A file also not read is listed as not read only.
    static void ReadInPart(const std::string& what);
    // Logs "Files loaded successfully!" when everything was read whole,
    // otherwise one line that names what was not. Only the first call logs.
    static void Finish();

    // What was collected, each once, in the order first named.
    static std::vector<std::string> Missing();
    static std::vector<std::string> PartlyRead();

    // While one lives, the file of one library entry is read. An entry may
    // name any file, one the game reads whole as something else among them
    // (the start scene given as a shader's file): a reader that cannot use
    // that file lists it with the entry, as "assets/scenes/test.scene as the
    // shader "Lit"", so that a file read whole is never listed as not read.
    // A file read in part is listed by its name alone; if the entry's reader
    // then gives that file up, it is listed as not read only. A file already
    // read in part before the entry (the start scene) stays listed as such.
    class EntryFile {
    public:
        // `entry` in words, "the shader \"Lit\"".
        EntryFile(std::string path, std::string entry);
        ~EntryFile();
        EntryFile(const EntryFile&) = delete;
        EntryFile& operator=(const EntryFile&) = delete;
    };
};

} // namespace Engine
