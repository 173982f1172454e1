# The sanitizer and test environment of every test run, in one place. Sourced
# (not run) by tools/test.sh, tools/fuzz.sh and the sanitized build's test
# launcher, tools/rerun-on-lsan-tracer-crash.sh, so that ctest started by hand
# runs with it too. Options already in the environment are kept and, coming
# later, win; sourcing this file twice changes nothing.
#
# Work-arounds, and whether they are still needed:
# - intercept_tls_get_addr=0 (still needed): with __tls_get_addr intercepted
#   this LeakSanitizer sometimes records a nonsense range for a dynamic TLS
#   block of the main thread (seen whenever OpenAL's mixer thread runs) and its
#   exit-time tracer crashes reading it ("Tracer caught signal 11"). Without
#   the interception dynamic TLS blocks are ordinary heap blocks to it.
# - LP_NUM_THREADS=0 (still needed): llvmpipe renders on the calling thread;
#   the tests run many processes at once anyway, and the exit-time leak scan
#   trips over llvmpipe's threads when they are alive.
# - MESA_SHADER_CACHE_DISABLE (still needed): Mesa's shader disk cache runs a
#   thread of its own that the exit-time leak scan trips over under load; the
#   tests gain nothing from the cache.
# - ALSOFT_DRIVERS ending in null (still needed where there is no sound
#   device, as in CI): OpenAL Soft then falls back to its null output.
# - tools/lsan.supp: leaks inside the system's GL, X and font libraries, which
#   keep their state until exit. Our own code is never suppressed.
# - The rerun of a run whose leak tracer crashed for another reason
#   (tools/rerun-on-lsan-tracer-crash.sh) and the leak check right after the
#   tests (tests/support/TestMain.cpp) stay: the tracer can still crash under
#   load for causes not pinned down.
# No longer needed, so no longer set: nothing.

if [ -z "${EV_TEST_ENV:-}" ]; then
  export EV_TEST_ENV=1
  ev_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

  # abort_on_error=0: a failing test prints its report and exits, so ctest
  # shows the output; tools/fuzz.sh turns it on for libFuzzer.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$ev_root/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-pulse,alsa,null}"
  export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
  export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
  unset ev_root
fi
