#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The tests' entry point. Under the sanitizers the leak check runs here, right
// after the tests, while every thread the GL driver and the sound library
// started is idle. Left to the exit handlers it runs while those threads are
// being torn down, and LeakSanitizer's thread tracer then crashes now and then
// ("Tracer caught signal 11"), failing a test that passed.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Ends the process with LeakSanitizer's exit code when something leaked;
    // the exit-time check then does not run again.
    __lsan_do_leak_check();
#endif
    return result;
}
