#pragma once
// Storage for the elements. A sheet holds many thousand small elements,
// which a read makes one after the other and a new read or an undo step
// throws away together; taken from the heap one by one they made the heap
// the larger part of reading a list. Blocks of one size class are cut from
// larger chunks and, once freed, kept for the next element of that size.
#include <cstddef>
#include <vector>

class TBlockPool {
public:
    // Sizes are rounded up to this, which is also every block's alignment.
    static constexpr std::size_t kGranule = 16;
    // Larger requests go to the heap.
    static constexpr std::size_t kLargest = 1024;
    // A chunk is one huge page where the system offers them: a sheet's
    // elements fill tens of megabytes, and with small pages every few
    // elements cost a walk of the page tables.
    static constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

    TBlockPool() = default;
    // Gives the chunks back, whatever blocks are still handed out.
    ~TBlockPool();
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;

    void* Allocate(std::size_t Size);
    // Size is what was asked for when P was allocated.
    void Free(void* P, std::size_t Size) noexcept;
    // Chunks taken from the heap so far.
    std::size_t Chunks() const { return FChunks.size(); }

    // Whether elements come from pools at all. Builds with the address
    // sanitizer take every element from the heap, so that a use after free
    // or a leaked element is still found.
    static constexpr bool ElementsPooled =
#if defined(__SANITIZE_ADDRESS__)
        false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        false;
#else
        true;
#endif
#else
        true;
#endif

private:
    // A free block names the one below it and the one below that: blocks
    // under a block in its list never change while it is there, so the
    // second link stays true, and taking a block fetches the block two
    // ahead. One ahead was too close: a component takes its two labels, or
    // a symbol its two leads, one right after the other.
    struct TFree {
        TFree* Next;
        TFree* After;
    };
    static_assert(sizeof(TFree) <= kGranule, "the smallest block holds both links");
    static constexpr std::size_t kClasses = kLargest / kGranule;
    TFree* FFree[kClasses] = {};
    char* FCursor = nullptr;   // unused rest of the newest chunk
    char* FEnd = nullptr;
    std::vector<void*> FChunks;
};

// The pool of elements made on the calling thread. Elements may be freed on
// another thread; their blocks then serve that thread's elements. The
// pools and their chunks stay for the life of the program.
namespace ElementStorage {
void* Allocate(std::size_t Size);
void Free(void* P, std::size_t Size) noexcept;
} // namespace ElementStorage
