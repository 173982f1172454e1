// The README's play command (tools/run.sh) on a fresh copy of the repository:
// what it would install and what its build would make. apt, dpkg and the
// build step are stood in for by scripts that write down what they were asked
// (dpkg reports nothing installed, so every package asked for shows); the
// configuration is cmake's own, so the target list is the real one. The test
// command's set-up (tools/setup.sh with no argument) still asks for the test
// and benchmark packages.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The files git tracks in the source folder, as they stand in the working
// tree; empty when the source folder is not a git checkout.
std::vector<std::string> TrackedFiles()
{
    std::vector<std::string> files;
    FILE* pipe = popen("git -C '" EV_SOURCE_DIR "' ls-files -z 2>/dev/null", "r");
    if (!pipe)
        return files;
    std::string name;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\0') {
            files.push_back(name);
            name.clear();
        } else {
            name.push_back(static_cast<char>(c));
        }
    }
    pclose(pipe);
    return files;
}

// A clean checkout: the tracked files only (no build folders, no generated fonts).
void CopyTrackedFiles(const std::vector<std::string>& files, const fs::path& to)
{
    for (const std::string& file : files) {
        const fs::path from = fs::path(EV_SOURCE_DIR) / file;
        if (!fs::exists(fs::symlink_status(from)))
            continue; // deleted in the working tree
        fs::create_directories((to / file).parent_path());
        fs::copy(from, to / file, fs::copy_options::copy_symlinks);
    }
}

fs::path WriteScript(const TestSupport::TempDir& folder, const std::string& name, const std::string& text)
{
    const fs::path path = folder.Write("bin/" + name, "#!/bin/sh\n" + text);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    return path;
}

// The stand-ins, all writing into the folder's "record" directory.
void WriteStandIns(const TestSupport::TempDir& folder)
{
    fs::create_directories(folder.Path() / "record");
    WriteScript(folder, "dpkg-query", "exit 1\n");
    WriteScript(folder, "sudo", "exec \"$@\"\n");
    WriteScript(folder, "apt-get", "echo \"$*\" >> \"$RECORD/apt\"\n");
    // The build step: every command that building the asked-for targets (all
    // when none is named) runs from scratch, and every target the
    // configuration made; then a game that only says it started.
    WriteScript(folder, "cmake",
                "if [ \"$1\" = --build ]; then\n"
                "  echo '[build step]'\n"
                "  build=$2; targets=\n"
                "  while [ $# -gt 0 ]; do\n"
                "    if [ \"$1\" = --target ]; then targets=\"$targets $2\"; shift; fi\n"
                "    shift\n"
                "  done\n"
                "  ninja -C \"$build\" -t commands ${targets:-all} > \"$RECORD/build\" || exit 1\n"
                "  ninja -C \"$build\" -t targets all > \"$RECORD/targets\" || exit 1\n"
                "  printf '#!/bin/sh\\necho \"[game started]\"\\n' > \"$build/EmberVigil\"\n"
                "  chmod +x \"$build/EmberVigil\"\n"
                "  exit 0\n"
                "fi\n"
                "exec \"$REAL_CMAKE\" \"$@\"\n");
}

// Runs a command in the copy with the stand-ins first on the path; returns
// its exit status, its output in output.
int RunWithStandIns(const TestSupport::TempDir& folder, const fs::path& repository, const std::string& command,
                    std::string& output)
{
    const fs::path log = folder.Path() / "record" / "output";
    const std::string line = "cd '" + repository.string() + "' && REAL_CMAKE=\"$(command -v cmake)\" RECORD='" +
                             (folder.Path() / "record").string() + "' PATH='" + (folder.Path() / "bin").string() +
                             ":'\"$PATH\" " + command + " > '" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    output = TestSupport::ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The packages named by "apt-get install" calls.
std::vector<std::string> Installed(const std::string& aptCalls)
{
    std::vector<std::string> packages;
    for (const std::string& call : Lines(aptCalls)) {
        std::istringstream words(call);
        std::string word;
        words >> word;
        if (word != "install")
            continue;
        while (words >> word)
            if (word[0] != '-')
                packages.push_back(word);
    }
    return packages;
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The packages only the tests and benchmarks use, and some the game cannot do without.
const std::vector<std::string> TestAndBenchmarkPackages = {"libgtest-dev", "libgmock-dev", "libbenchmark-dev",
                                                           "xvfb"};
const std::vector<std::string> GamePackages = {"cmake", "libglfw3-dev", "libbullet-dev", "libopenal-dev",
                                               "libimgui-dev", "python3-glad"};

} // namespace

TEST(PlayCommand, OnAFreshCopyInstallsAndBuildsTheGameAloneAndSaysTheFirstBuildTakesAWhile)
{
    const std::vector<std::string> files = TrackedFiles();
    if (files.empty())
        GTEST_SKIP() << "the source folder is not a git checkout";
    TestSupport::TempDir folder;
    const fs::path repository = folder.Path() / "ember-vigil";
    CopyTrackedFiles(files, repository);
    WriteStandIns(folder);
    const fs::path record = folder.Path() / "record";

    std::string output;
    ASSERT_EQ(RunWithStandIns(folder, repository, "bash tools/run.sh", output), 0) << output;
    const size_t notice = output.find("the first build takes a few minutes");
    const size_t build = output.find("[build step]");
    ASSERT_NE(build, std::string::npos) << output;
    EXPECT_LT(notice, build) << "told before the build starts:\n" << output;
    EXPECT_NE(output.find("[game started]"), std::string::npos) << output;

    const std::vector<std::string> installed = Installed(TestSupport::ReadFile(record / "apt"));
    for (const std::string& package : GamePackages)
        EXPECT_TRUE(Contains(installed, package)) << package;
    for (const std::string& package : TestAndBenchmarkPackages)
        EXPECT_FALSE(Contains(installed, package)) << package << " is for the tests or the benchmarks";

    // The configuration holds the game and no test, benchmark or fuzz target ...
    const std::string targets = TestSupport::ReadFile(record / "targets");
    EXPECT_NE(targets.find("EmberVigil:"), std::string::npos) << targets;
    for (const std::string& line : Lines(targets)) {
        const std::string target = line.substr(0, line.find(':'));
        if (target.empty() || target[0] == '/')
            continue; // the configuration's own input files
        for (const char* foreign : {"tests", "bench", "fuzz", "gtest", "gmock", "benchmark"})
            EXPECT_EQ(target.find(foreign), std::string::npos) << line;
    }
    // ... and the build makes the game and what it links, not the asset generator.
    const std::string steps = TestSupport::ReadFile(record / "build");
    EXPECT_NE(steps.find("-o EmberVigil "), std::string::npos) << "no link of the game in:\n" << steps;
    EXPECT_EQ(steps.find("assetgen"), std::string::npos) << "the asset generator is built too";

    // The test command's set-up installs the rest.
    fs::remove(record / "apt");
    ASSERT_EQ(RunWithStandIns(folder, repository, "bash tools/setup.sh", output), 0) << output;
    const std::vector<std::string> everything = Installed(TestSupport::ReadFile(record / "apt"));
    for (const std::string& package : TestAndBenchmarkPackages)
        EXPECT_TRUE(Contains(everything, package)) << package;
    for (const std::string& package : GamePackages)
        EXPECT_TRUE(Contains(everything, package)) << package;
}
