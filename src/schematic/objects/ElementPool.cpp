#include "schematic/objects/ElementPool.h"

#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

void PrefetchForWrite(const void* P, std::size_t Bytes)
{
    const char* p = static_cast<const char*>(P);
    for (std::size_t at = 0; at < Bytes; at += 64) __builtin_prefetch(p + at, 1);
}

} // namespace

// The head of every chunk: who owns it, how many of its blocks are handed
// out, and its free blocks by class.
struct alignas(64) TBlockPool::TChunk {
    TBlockPool* Owner;
    std::size_t Live = 0;
    TFree* Free[kClasses] = {};
    std::uint32_t FreeCount[kClasses] = {};
    explicit TChunk(TBlockPool* O) : Owner(O) {}
};

// A block freed on another thread, waiting on its owner's list.
struct TBlockPool::TRemoteFree {
    TRemoteFree* Next;
    std::size_t Size;
};

TBlockPool::TChunk* TBlockPool::ChunkOf(const void* P)
{
    return reinterpret_cast<TChunk*>(reinterpret_cast<std::uintptr_t>(P) & ~(kChunkBytes - 1));
}

TBlockPool::~TBlockPool()
{
    for (TChunk* c : FChunks) {
        c->~TChunk();
        ::operator delete(static_cast<void*>(c), std::align_val_t(kChunkBytes));
    }
}

void TBlockPool::CutFrom(TChunk& C)
{
    FCutting = &C;
    // Blocks are cut after the chunk's head, a whole number of lines.
    FCursor = reinterpret_cast<char*>(&C) + sizeof(TChunk);
    FEnd = reinterpret_cast<char*>(&C) + kChunkBytes;
}

TBlockPool::TChunk* TBlockPool::FindFree(std::size_t Cls)
{
    for (TChunk* c : FChunks)
        if (c->Free[Cls]) return c;
    return nullptr;
}

void* TBlockPool::TakeFree(TChunk& C, std::size_t Cls, std::size_t Bytes)
{
    TFree* f = C.Free[Cls];
    C.Free[Cls] = f->Next;
    --C.FreeCount[Cls];
    --FFreeCount[Cls];
    ++C.Live;
    FFreeHint[Cls] = &C;
    // The block two ahead is fetched while this one is filled: blocks
    // freed long ago are no longer in the cache, and storing into them
    // waited for each of their lines in turn. The next one was asked
    // for as the one two ahead when the block before this was taken;
    // asking again only queued behind the lines on their way.
    if (f->After) PrefetchForWrite(f->After, Bytes);
    return f;
}

void* TBlockPool::Allocate(std::size_t Size)
{
    if (Size == 0) Size = 1;
    if (Size > kLargest) return ::operator new(Size);
    if (FRemote.load(std::memory_order_relaxed)) TakeRemote();
    const std::size_t cls = (Size - 1) / kGranule;
    const std::size_t bytes = (cls + 1) * kGranule;
    if (FFreeCount[cls]) {
        TChunk* c = FFreeHint[cls];
        if (!c || !c->Free[cls]) c = FindFree(cls);
        if (c) return TakeFree(*c, cls, bytes);
    }
    if (static_cast<std::size_t>(FEnd - FCursor) < bytes) {
        // The rest of the chunk is too small for this class: left unused
        // until the chunk is cut afresh. An emptied chunk serves before the
        // heap is asked for another.
        if (!FEmpty.empty()) {
            CutFrom(*FEmpty.back());
            FEmpty.pop_back();
        } else {
            FChunks.reserve(FChunks.size() + 1);
            // Room for every chunk, so that freeing never allocates.
            FEmpty.reserve(FChunks.size() + 1);
            void* mem = ::operator new(kChunkBytes, std::align_val_t(kChunkBytes));
#ifdef MADV_HUGEPAGE
            // Only advice: without huge pages the chunk works the same.
            madvise(mem, kChunkBytes, MADV_HUGEPAGE);
#endif
            auto* chunk = new (mem) TChunk(this);
            FChunks.push_back(chunk);
            CutFrom(*chunk);
        }
    }
    void* p = FCursor;
    FCursor += bytes;
    ++FCutting->Live;
    if (static_cast<std::size_t>(FEnd - FCursor) >= bytes) PrefetchForWrite(FCursor, bytes);
    return p;
}

void TBlockPool::FreeHere(TChunk& C, void* P, std::size_t Cls) noexcept
{
    auto* f = static_cast<TFree*>(P);
    TFree* below = C.Free[Cls];
    f->Next = below;
    f->After = below ? below->Next : nullptr;
    C.Free[Cls] = f;
    ++C.FreeCount[Cls];
    ++FFreeCount[Cls];
    if (--C.Live) {
        // The block just freed is still in the cache: the next block of its
        // class is taken from here, without a search of the chunks.
        FFreeHint[Cls] = &C;
        return;
    }
    // Every block is back: the chunk's free lists are dropped and it is cut
    // afresh, from its start, by the next blocks it serves.
    for (std::size_t k = 0; k < kClasses; ++k) {
        FFreeCount[k] -= C.FreeCount[k];
        C.FreeCount[k] = 0;
        C.Free[k] = nullptr;
    }
    if (&C == FCutting) CutFrom(C);
    else FEmpty.push_back(&C);   // reserved for every chunk: cannot throw
}

bool TBlockPool::FreedElsewhere(void* P, std::size_t& Size) noexcept
{
    if (!P) return true;
    if (Size == 0) Size = 1;
    if (Size <= kLargest) return false;
    ::operator delete(P);
    return true;
}

void TBlockPool::Free(void* P, std::size_t Size) noexcept
{
    if (FreedElsewhere(P, Size)) return;
    TChunk* c = ChunkOf(P);
    if (c->Owner != this) {
        PushRemote(*c->Owner, P, Size);
        return;
    }
    FreeHere(*c, P, (Size - 1) / kGranule);
}

void TBlockPool::FreeFromOtherThread(void* P, std::size_t Size) noexcept
{
    if (!FreedElsewhere(P, Size)) PushRemote(*ChunkOf(P)->Owner, P, Size);
}

void TBlockPool::PushRemote(TBlockPool& Owner, void* P, std::size_t Size) noexcept
{
    // The block itself carries the link: nothing is allocated here. The
    // owner takes the whole list at once, so a plain push is safe.
    auto* r = static_cast<TRemoteFree*>(P);
    r->Size = Size;
    r->Next = Owner.FRemote.load(std::memory_order_relaxed);
    while (!Owner.FRemote.compare_exchange_weak(r->Next, r, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

void TBlockPool::TakeRemote() noexcept
{
    static_assert(sizeof(TRemoteFree) <= kGranule, "the smallest block holds the link");
    TRemoteFree* r = FRemote.exchange(nullptr, std::memory_order_acquire);
    while (r) {
        TRemoteFree* next = r->Next;
        const std::size_t size = r->Size;
        FreeHere(*ChunkOf(r), r, (size - 1) / kGranule);
        r = next;
    }
}

namespace {

// A pool per thread, made on first use and never destroyed: blocks of a
// thread that has ended may still hold elements. The list keeps them
// reachable for leak checkers.
std::mutex PoolsLock;
std::vector<TBlockPool*>* Pools = nullptr;

thread_local TBlockPool* ThreadPool = nullptr;

TBlockPool& Pool()
{
    if (TBlockPool* p = ThreadPool) return *p;
    auto* p = new TBlockPool;
    {
        std::lock_guard<std::mutex> lock(PoolsLock);
        if (!Pools) Pools = new std::vector<TBlockPool*>;
        Pools->push_back(p);
    }
    ThreadPool = p;
    return *p;
}

} // namespace

void* ElementStorage::Allocate(std::size_t Size)
{
    if constexpr (!TBlockPool::ElementsPooled) return ::operator new(Size);
    return Pool().Allocate(Size);
}

void ElementStorage::Free(void* P, std::size_t Size) noexcept
{
    if constexpr (!TBlockPool::ElementsPooled) {
        ::operator delete(P);
        return;
    }
    // A thread that has made no element has no pool: the block goes back
    // to the pool that made it.
    if (TBlockPool* pool = ThreadPool) pool->Free(P, Size);
    else TBlockPool::FreeFromOtherThread(P, Size);
}
