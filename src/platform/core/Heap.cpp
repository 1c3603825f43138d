#include "platform/core/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

void keepFreedHeap()
{
#if defined(__GLIBC__)
    // A long list (every item's stock rows, a report of a thousand pages)
    // is tens of megabytes of small blocks, let go when the next search
    // replaces it. By default the C library gives the freed top of the heap
    // back to the system once it passes 128 KiB, and the next list takes
    // it again a page fault at a time: on a virtual machine that costs more
    // than making the lines. Up to 256 MiB of it is kept for reuse instead.
    // Setting a threshold stops the library's own sliding one, which would
    // have served blocks below 32 MiB from the heap after the first large
    // one was freed: that one is set as it would have slid.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace core
