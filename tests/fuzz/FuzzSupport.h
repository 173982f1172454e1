#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Helpers shared by the fuzz harnesses. Each harness defines
// LLVMFuzzerTestOneInput (and, when it needs set-up, LLVMFuzzerInitialize);
// the same source runs under libFuzzer (tools/fuzz.sh) and under the replay
// driver of the normal test build, which feeds it the seed corpus.
namespace Fuzz {

// Logs nothing from now on: a reader's lines about broken input would cost
// far more than the reading, and say nothing the harness looks at.
void SilenceLog();

// Writes the input to this process's own scratch file (with the extension,
// which some readers look at) and returns its path. The same path is reused
// for every input.
const std::string& WriteInput(const std::uint8_t* data, std::size_t size, const std::string& extension = "");

// A hidden window's OpenGL 4.5 context on the display (Xvfb when there is no
// screen), made current once for the whole run. Aborts when there is none:
// a harness that needs it cannot say anything without it.
void StartGl();

} // namespace Fuzz
