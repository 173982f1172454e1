/*
 * Reads GLFW's timer in seconds, as a float or a double.
 */
#include "Engine/core/Time.h"

#include <GLFW/glfw3.h>

namespace Engine {

float Time::GetTime()
{
    return static_cast<float>(glfwGetTime());
}

double Time::GetTimePrecise()
{
    return glfwGetTime();
}

} // namespace Engine
