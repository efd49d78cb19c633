#pragma once
// How the program's heap gives memory back to the system. glibc returns the top of the heap on
// every free that leaves more than 128 KB free there; a fee database made before its number checks
// were rewritten has SQLite build and drop a temporary index for every statistics row, and the
// heap then grew and shrank row by row (a second statistics run took several times the first,
// its time in page faults). The programs set this once at start.

namespace HeapSettings
{
// Keeps up to 64 MB of freed memory at the top of the heap instead of giving it back at once, and
// takes blocks below 16 MB from the heap rather than from a mapping of their own.
// Returns false when the allocator refused the setting (the program runs on unchanged).
bool KeepFreedMemory();
} // namespace HeapSettings
