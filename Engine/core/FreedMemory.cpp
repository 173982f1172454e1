#include "Engine/core/FreedMemory.h"

// Any C library header says which library it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    // 0: keep no slack at the top of the heap either.
    malloc_trim(0);
#endif
}

} // namespace Engine
