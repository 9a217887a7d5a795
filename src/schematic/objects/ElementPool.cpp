#include "schematic/objects/ElementPool.h"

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

TBlockPool::~TBlockPool()
{
    for (void* c : FChunks) ::operator delete(c, std::align_val_t(kChunkBytes));
}

void* TBlockPool::Allocate(std::size_t Size)
{
    if (Size == 0) Size = 1;
    if (Size > kLargest) return ::operator new(Size);
    const std::size_t cls = (Size - 1) / kGranule;
    const std::size_t bytes = (cls + 1) * kGranule;
    if (TFree* f = FFree[cls]) {
        FFree[cls] = f->Next;
        // The block two ahead is fetched while this one is filled: blocks
        // freed long ago are no longer in the cache, and storing into them
        // waited for each of their lines in turn. The next one was asked
        // for as the one two ahead when the block before this was taken;
        // asking again only queued behind the lines on their way.
        if (f->After) PrefetchForWrite(f->After, bytes);
        return f;
    }
    if (static_cast<std::size_t>(FEnd - FCursor) < bytes) {
        // The rest of the old chunk is too small for this class: left unused.
        FChunks.reserve(FChunks.size() + 1);
        char* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kChunkBytes)));
#ifdef MADV_HUGEPAGE
        // Only advice: without huge pages the chunk works the same.
        madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
#endif
        FChunks.push_back(chunk);
        FCursor = chunk;
        FEnd = chunk + kChunkBytes;
    }
    void* p = FCursor;
    FCursor += bytes;
    if (static_cast<std::size_t>(FEnd - FCursor) >= bytes) PrefetchForWrite(FCursor, bytes);
    return p;
}

void TBlockPool::Free(void* P, std::size_t Size) noexcept
{
    if (!P) return;
    if (Size == 0) Size = 1;
    if (Size > kLargest) {
        ::operator delete(P);
        return;
    }
    const std::size_t cls = (Size - 1) / kGranule;
    auto* f = static_cast<TFree*>(P);
    TFree* below = FFree[cls];
    f->Next = below;
    f->After = below ? below->Next : nullptr;
    FFree[cls] = f;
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
    if (!P) return;
    TBlockPool* pool = ThreadPool;
    if (!pool) {
        // A thread that frees before it has made an element.
        try {
            pool = &Pool();
        } catch (const std::bad_alloc&) {
            return;   // the block stays unused; nothing else is lost
        }
    }
    pool->Free(P, Size);
}
