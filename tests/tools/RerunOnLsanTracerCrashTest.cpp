#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct LauncherCase {
    const char* Name;
    // What the stand-in test program does on its first and on later runs.
    const char* FirstRun;
    const char* LaterRuns;
    int ExpectedStatus;
    int ExpectedRuns;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.Name; }

constexpr const char* TracerCrash =
    "echo 'Tracer caught signal 11: addr=0x1728 pc=0x7f0d59ee80f0 sp=0x7f0d3f9bad10' >&2; "
    "echo '==1==LeakSanitizer has encountered a fatal error.' >&2; exit 1";
constexpr const char* LeakReport =
    "echo '==1==ERROR: LeakSanitizer: detected memory leaks' >&2; exit 23";
constexpr const char* Pass = "echo '[  PASSED  ] 1 test.'; exit 0";

class RerunOnLsanTracerCrash : public testing::TestWithParam<LauncherCase> {};

TEST_P(RerunOnLsanTracerCrash, RepeatsOnlyARunWhoseTracerCrashed)
{
    const LauncherCase& c = GetParam();
    TestSupport::TempDir folder;
    const fs::path runs = folder.Path() / "runs";
    // The program adds its line before it counts, so a count of 1 means the first run. In
    // TracerCrashThenPassRunsTwice, run one sees 1 and exits 1, run two sees 2 and prints PASSED:
    // status 0, two lines.
    const fs::path program = folder.Write("program.sh",
        "echo run >> '" + runs.string() + "'\n"
        "if [ \"$(wc -l < '" + runs.string() + "')\" -eq 1 ]; then " + c.FirstRun + "; else " + c.LaterRuns + "; fi\n");
    const fs::path out = folder.Path() / "out";
    const fs::path err = folder.Path() / "err";
    const std::string command = "bash '" EV_SOURCE_DIR "/tools/rerun-on-lsan-tracer-crash.sh' bash '" +
                                program.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";

    const int status = std::system(command.c_str());

    // WEXITSTATUS has a meaning only after a normal exit, so a shell ended by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.ExpectedStatus);
    const std::string runLog = TestSupport::ReadFile(runs);
    EXPECT_EQ(static_cast<int>(std::count(runLog.begin(), runLog.end(), '\n')), c.ExpectedRuns);
    // Each stream reaches its own place: test discovery reads stdout alone.
    EXPECT_EQ(TestSupport::ReadFile(err).find("PASSED"), std::string::npos);
    const std::string stdoutText = TestSupport::ReadFile(out);
    if (c.ExpectedStatus == 0)
        EXPECT_NE(stdoutText.find("PASSED"), std::string::npos);
    else
        EXPECT_NE(TestSupport::ReadFile(err), "");
}

// Name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Launcher, RerunOnLsanTracerCrash,
    testing::Values(
        LauncherCase{"PassingRunOnce", Pass, Pass, 0, 1},
        LauncherCase{"TracerCrashThenPassRunsTwice", TracerCrash, Pass, 0, 2},
        LauncherCase{"TracerCrashTwiceFails", TracerCrash, TracerCrash, 1, 2},
        // A test that started the game prints the game's output in its failure.
        LauncherCase{"ChildsTracerCrashInTheFailureMessageRunsTwice",
                     "echo '[  FAILED  ] x: Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error.'; "
                     "echo 'failed' >&2; exit 1",
                     Pass, 0, 2},
        LauncherCase{"LeakReportFailsAtOnce", LeakReport, Pass, 23, 1},
        LauncherCase{"FailedAssertionFailsAtOnce", "echo '[  FAILED  ] x' >&2; exit 1", Pass, 1, 1}),
    [](const testing::TestParamInfo<LauncherCase>& info) { return std::string(info.param.Name); });

} // namespace
