#pragma once

namespace Engine {

// The main loop's clock.
class Time {
public:
    // Seconds since GLFW was initialised. GLFW keeps a double clock; this is
    // narrowed to float as callers expect. Use GetTimePrecise to subtract two
    // readings late in a long run without losing the small difference.
    static float GetTime();
    static double GetTimePrecise();
};

} // namespace Engine
