// Large regions of memory straight from the system, for tables the program
// reads at random. Owns how they are asked for: on Linux with transparent
// huge pages advised (a 2 MiB page covers what 512 small ones do, so that
// random look-ups over hundreds of megabytes miss the address translation
// far less often); elsewhere as plain pages.
#ifndef ORNIX_PLATFORM_BIG_MEMORY_H_
#define ORNIX_PLATFORM_BIG_MEMORY_H_

#include <cstddef>

namespace ornix {

// A zero-filled region of `bytes` (a multiple of kBigRegionAlignment), or
// null when the system has none. Pages take memory once they are touched.
void* allocateBigRegion(size_t bytes);
// Gives back a region of allocateBigRegion, with the size it was asked for.
void freeBigRegion(void* region, size_t bytes);

constexpr size_t kBigRegionAlignment = size_t{2} << 20;  // a huge page

}  // namespace ornix

#endif  // ORNIX_PLATFORM_BIG_MEMORY_H_
