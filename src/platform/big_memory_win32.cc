#include <windows.h>

#include "platform/big_memory.h"

namespace ornix {

// Windows gives large pages only to accounts with the lock-pages privilege:
// small pages here.
void* allocateBigRegion(size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void freeBigRegion(void* region, size_t /*bytes: a release takes the whole reservation*/) {
  if (region != nullptr) VirtualFree(region, 0, MEM_RELEASE);
}

}  // namespace ornix
