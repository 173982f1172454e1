/*
 * Hands out nonzero 32-bit identifiers, unique within the process, by keeping each in one static
 * set until it is released. A candidate already taken is replaced by random draws until a free one
 * turns up.
 */
#include "Engine/scene/IdentifierPool.h"

#include <limits>
#include <random>
#include <unordered_set>

namespace Engine {

namespace {

std::unordered_set<std::uint32_t>& UsedSet()
{
    // Zero starts out as taken, so it is never handed out; Release refuses to free it.
    static std::unordered_set<std::uint32_t> used{0u};
    return used;
}

std::mt19937& Generator()
{
    // Seeded once from the platform so identifiers differ from run to run.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

std::uint32_t IdentifierPool::Random()
{
    static std::uniform_int_distribution<std::uint32_t> distribution(0, std::numeric_limits<std::uint32_t>::max());
    return distribution(Generator());
}

std::uint32_t IdentifierPool::New()
{
    std::uint32_t candidate = Random();
    while (UsedSet().contains(candidate))
        candidate = Random();
    UsedSet().insert(candidate);
    return candidate;
}

std::uint32_t IdentifierPool::Register(std::uint32_t wanted)
{
    // Registering 7 twice gives 7, then a random value, so callers must use the result.
    while (UsedSet().contains(wanted))
        wanted = Random();
    UsedSet().insert(wanted);
    return wanted;
}

bool IdentifierPool::IsUsed(std::uint32_t identifier)
{
    return UsedSet().contains(identifier);
}

void IdentifierPool::Release(std::uint32_t identifier)
{
    if (identifier != 0)
        UsedSet().erase(identifier);
}

} // namespace Engine
