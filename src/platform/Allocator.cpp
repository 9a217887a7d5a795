#include "platform/Allocator.h"

#include <malloc.h>

void ApplyAllocatorSettings()
{
    // Freed memory stays with the program: a document of tens of megabytes
    // is read, copied for undo and drawn in large blocks, and handing their
    // pages back to the system after each step only to fault them in again
    // (about 13 us a page on a loaded machine) cost more than the work
    // itself. The limits keep a desktop program's footprint bounded.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
