// The regular-file reader: whatever a file holds and whatever its limit, it
// is read whole, to the byte, when it is no larger than its limit, and
// refused with its size when it is larger; through a symbolic link the same.
// A named pipe or a folder in its place is refused by name, at once.
//
// The input's first byte says what stands at the path (a file, a link to
// it, a named pipe, a folder), the next two the limit in bytes, and the rest
// is what the file holds.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "Engine/core/RegularFile.h"
#include "FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// This process's own folder for the path and what it links to.
const fs::path& Scratch()
{
    static const fs::path folder = fs::temp_directory_path() / ("ember-vigil-fuzz-files-" + std::to_string(getpid()));
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilenceLog();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Scratch(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int kind = data[0] % 4;
    const std::uint64_t limit = std::uint64_t(data[1]) << 8 | data[2];
    const std::string content(reinterpret_cast<const char*>(data) + 3, size - 3);

    fs::remove_all(Scratch());
    fs::create_directories(Scratch());
    const fs::path path = Scratch() / "file";
    const fs::path target = Scratch() / "target";
    switch (kind) {
    case 0: std::ofstream(path, std::ios::binary) << content; break;
    case 1:
        std::ofstream(target, std::ios::binary) << content;
        fs::create_symlink(target, path);
        break;
    case 2:
        if (mkfifo(path.c_str(), 0600) != 0)
            Fail("no named pipe could be made");
        break;
    default: fs::create_directory(path); break;
    }

    Engine::RegularFile file(path.string(), {limit, "a fuzzed file"});
    const std::optional<std::string> text = file.ReadText();
    if (kind >= 2) {
        const char* reason = kind == 2 ? "it is a named pipe, not a file" : "it is a folder, not a file";
        if (text || file.GetProblem() != Engine::RegularFile::Problem::NotAFile || file.Reason() != reason)
            Fail("not refused as what it is: " + file.Reason());
        return 0;
    }
    if (content.size() <= limit) {
        if (!text || *text != content || file.GetProblem() != Engine::RegularFile::Problem::None)
            Fail("a file within its limit was not read whole: " + file.Reason());
        return 0;
    }
    const std::string sized = "it is " + std::to_string(content.size()) + " bytes, larger than the ";
    if (text || file.GetProblem() != Engine::RegularFile::Problem::TooLarge || file.Reason().rfind(sized, 0) != 0)
        Fail("a file past its limit was not refused with its size: " + file.Reason());
    return 0;
}
