#pragma once
// Storage for the elements. A sheet holds many thousand small elements,
// which a read makes one after the other and a new read or an undo step
// throws away together; taken from the heap one by one they made the heap
// the larger part of reading a list. Blocks of one size class are cut from
// larger chunks and, once freed, kept for the next element of that size.
//
// A chunk keeps its own free blocks and counts the blocks it has handed
// out. When the last of them comes back, the whole chunk is cut afresh from
// its start: after hours of editing, freed blocks would otherwise be handed
// out in whatever order they came back, and a list read into them would lie
// scattered over the heap, each element a miss in the cache on every pass.
#include <atomic>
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
    // Size is what was asked for when P was allocated. A block of another
    // pool goes back to that pool (see FreeFromOtherThread).
    void Free(void* P, std::size_t Size) noexcept;
    // Frees P, allocated by some pool, on a thread that is not the one of
    // that pool: the block waits on the owner's list until the owner next
    // allocates, so that only the owner's thread ever changes its chunks.
    static void FreeFromOtherThread(void* P, std::size_t Size) noexcept;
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
    struct TChunk;

    static TChunk* ChunkOf(const void* P);
    void FreeHere(TChunk& C, void* P, std::size_t Cls) noexcept;
    void* TakeFree(TChunk& C, std::size_t Cls, std::size_t Bytes);
    // A chunk with free blocks of the class, or none.
    TChunk* FindFree(std::size_t Cls);
    // Makes C the chunk that new blocks are cut from.
    void CutFrom(TChunk& C);
    void TakeRemote() noexcept;
    // Null blocks and those beyond the largest class (given back to the
    // heap here) need nothing more; Size 0 counts as 1.
    static bool FreedElsewhere(void* P, std::size_t& Size) noexcept;
    static void PushRemote(TBlockPool& Owner, void* P, std::size_t Size) noexcept;

    std::size_t FFreeCount[kClasses] = {};   // free blocks of each class, over all chunks
    TChunk* FFreeHint[kClasses] = {};        // the chunk a class last took or gave a free block
    TChunk* FCutting = nullptr;              // the chunk new blocks are cut from
    char* FCursor = nullptr;                 // its unused rest
    char* FEnd = nullptr;
    std::vector<TChunk*> FEmpty;             // chunks all of whose blocks have come back
    std::vector<TChunk*> FChunks;

    // Blocks freed on other threads, linked through themselves.
    struct TRemoteFree;
    std::atomic<TRemoteFree*> FRemote{nullptr};
};

// The pool of elements made on the calling thread. Elements may be freed on
// another thread; their blocks then go back to the pool that made them. The
// pools and their chunks stay for the life of the program.
namespace ElementStorage {
void* Allocate(std::size_t Size);
void Free(void* P, std::size_t Size) noexcept;
} // namespace ElementStorage
