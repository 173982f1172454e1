#pragma once

#include <cstdint>

namespace Engine {

// The program-wide pool of entity identifiers shared by every registry. Issued
// and registered identifiers stay taken until released (a scene releases its
// entities' identifiers when it ends); 0 is never issued.
class IdentifierPool {
public:
    // A fresh identifier, recorded as used.
    static std::uint32_t New();
    // One draw of the shared generator, neither tested nor recorded.
    static std::uint32_t Random();
    // The wanted identifier when it is still free, otherwise a fresh one.
    static std::uint32_t Register(std::uint32_t wanted);
    static bool IsUsed(std::uint32_t identifier);
    // Makes the identifier free again; 0 always stays taken.
    static void Release(std::uint32_t identifier);
};

} // namespace Engine
