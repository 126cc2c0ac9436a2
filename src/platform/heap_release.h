#pragma once
// How the C library's heap gives memory back. Page bitmaps are megabytes each and are made and
// dropped on several threads; left to itself glibc raises its mmap threshold to 32 MiB after the
// first such block is freed, so later bitmaps come from per-thread arenas, and the holes they
// leave there stay resident (tens of MiB beyond what is alive on a large window).

// Serves every block of 4 MiB or more (a page decoded whole, a bitmap for a large window) from
// its own mapping, unmapped when freed, and lets a heap keep up to 16 MiB free at its top, so
// that the smaller bitmaps a turn makes on the main thread reuse memory instead of faulting in
// fresh pages. Call first thing in main. Does nothing on other C libraries.
void ReturnLargeBlocksToSystem();
