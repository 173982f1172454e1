#pragma once

namespace Engine {

// Hands the whole pages of memory that has been freed back to the system.
// glibc's allocator keeps freed blocks of a few megabytes in its heap rather
// than unmapping them, and the small blocks allocated meanwhile split them, so
// a program that repeatedly makes and drops such blocks (the GL driver's
// buffer stores of a particle system) grows its resident size with every
// round although nothing is held. It walks every free block: cheap once in a
// few seconds, not for every frame. Elsewhere than glibc it does nothing.
void ReturnFreedMemory();

} // namespace Engine
