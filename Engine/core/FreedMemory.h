#pragma once

namespace Engine {

// Hands the whole pages of memory that has been freed back to the system.
// Once glibc's allocator has seen blocks of a megabyte and more come and go,
// it keeps such blocks inside its heap rather than unmapping them, and the
// blocks allocated meanwhile split them; a program that keeps making and
// dropping them (play does, the GL driver's buffers among them: a particle
// system's two are 2 MB each) grows its resident size although it holds
// nothing more. It walks every free block: cheap once in a
// few seconds, not for every frame. Elsewhere than glibc it does nothing.
void ReturnFreedMemory();

} // namespace Engine
