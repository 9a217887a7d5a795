#pragma once
// Equal blocks for records that come and go by the ten thousand: a paste,
// a delete, an undo step or a file read makes or drops a board object for
// every object it touches, and the general heap takes its slow path for
// nearly each of them (its small caches hold a few blocks of a size).
//
// Blocks are cut from chunks of 64 KB, one after the other, so that the
// objects a pass makes lie side by side in the order it made them. A chunk
// counts the blocks it has out; once all are back it is cut from its start
// again, so a board that drops and makes thousands of objects at a time
// keeps making them in order. Blocks given back while others of their chunk
// are out are handed out again before any new chunk is made.
//
// Each thread cuts from chunks of its own, without a lock. A block given
// back on another thread than the one that cut it goes, under a lock, to a
// list its own thread takes over when it next needs a chunk. Empty chunks
// beyond a reserve go back to the heap; the rest stay for the next board.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

template <std::size_t Size, std::size_t Align>
class TBlockPool {
public:
    static constexpr std::size_t kChunkBytes = std::size_t(64) << 10;
    static constexpr std::size_t kBlock = (Size + Align - 1) / Align * Align;
    // Empty chunks kept for the next objects: 16 MB.
    static constexpr std::size_t kKeptEmpty = 256;

    static void* Allocate()
    {
        if (TThread* t = FThread) [[likely]] {
            if (void* p = Cut(t->Current)) [[likely]]
                return p;
        }
        return AllocateSlow();
    }

    static void Free(void* P) noexcept
    {
        if (!P) return;
        THeader* h = HeaderOf(P);
        TThread* t = FThread;
        if (h->Owner != t) [[unlikely]]
            return GiveBackFromAfar(h, P);
        // Most blocks go back to a chunk that has others out.
        if (h->Live > 1) [[likely]] {
            --h->Live;
            h->Holes = new (P) TFree{h->Holes};
            if (h != t->Current && !h->Partial) ListPartial(t, h);
            return;
        }
        GiveBack(t, h, P);
    }

    // Chunks the pool holds, and blocks a chunk holds; for tests.
    static std::size_t Chunks() { return FChunks.load(std::memory_order_relaxed); }
    static constexpr std::size_t BlocksPerChunk() { return (kChunkBytes - kHead) / kBlock; }

private:
    struct TFree {
        TFree* Next;
    };
    struct TThread;
    struct THeader {
        TThread* Owner;
        std::uint32_t Used;    // bytes cut so far, the header included
        std::uint32_t Live;    // blocks out, as the owner knows
        TFree* Holes;          // blocks back while others are out
        THeader* Prev;         // in the owner's list of chunks with holes, or of empty chunks (Next only)
        THeader* Next;
        bool Partial;          // in the list of chunks with holes
        // Under FLock: blocks given back on other threads.
        TFree* Remote;
        THeader* NextRemote;
        bool RemoteListed;
    };
    static constexpr std::size_t kHead = (sizeof(THeader) + 63) / 64 * 64;
    static_assert(kBlock >= sizeof(TFree) && Align >= alignof(TFree) && Align <= 64);
    static_assert(kHead + kBlock <= kChunkBytes);

    struct TThread {
        THeader* Current = nullptr;
        THeader* Partial = nullptr;     // chunks with holes, not current
        THeader* Empty = nullptr;       // chunks with nothing out
        std::size_t EmptyCount = 0;
        std::atomic<bool> HasRemote{false};
        THeader* RemoteChunks = nullptr;   // under FLock
    };

    static THeader* HeaderOf(void* P)
    {
        return reinterpret_cast<THeader*>(reinterpret_cast<std::uintptr_t>(P) & ~(kChunkBytes - 1));
    }

    // A thread's state outlives the thread: blocks it cut may be given back
    // after it ended. The list keeps every state reachable.
    static TThread* NewThread()
    {
        auto* t = new TThread;
        std::lock_guard<std::mutex> lock(FLock);
        Threads().push_back(t);
        FThread = t;
        return t;
    }
    static std::vector<TThread*>& Threads()
    {
        static auto* threads = new std::vector<TThread*>;
        return *threads;
    }

    static void Unlink(TThread* T, THeader* H)
    {
        if (H->Prev) H->Prev->Next = H->Next;
        else T->Partial = H->Next;
        if (H->Next) H->Next->Prev = H->Prev;
        H->Prev = H->Next = nullptr;
        H->Partial = false;
    }

    static void Reset(THeader* H)
    {
        H->Used = static_cast<std::uint32_t>(kHead);
        H->Holes = nullptr;
    }

    // On the owner's thread.
    [[gnu::noinline]] static void GiveBack(TThread* T, THeader* H, void* P) noexcept
    {
        --H->Live;
        if (H == T->Current) {
            // The chunk in use starts again from its start once it is empty.
            if (H->Live == 0) Reset(H);
            else H->Holes = new (P) TFree{H->Holes};
            return;
        }
        if (H->Live == 0) {
            if (H->Partial) Unlink(T, H);
            if (T->EmptyCount >= kKeptEmpty) {
                FChunks.fetch_sub(1, std::memory_order_relaxed);
                std::free(H);
                return;
            }
            Reset(H);
            H->Next = T->Empty;
            T->Empty = H;
            ++T->EmptyCount;
            return;
        }
        H->Holes = new (P) TFree{H->Holes};
        if (!H->Partial) ListPartial(T, H);
    }

    [[gnu::noinline]] static void ListPartial(TThread* T, THeader* H)
    {
        H->Prev = nullptr;
        H->Next = T->Partial;
        if (T->Partial) T->Partial->Prev = H;
        T->Partial = H;
        H->Partial = true;
    }

    [[gnu::noinline]] static void GiveBackFromAfar(THeader* H, void* P) noexcept
    {
        std::lock_guard<std::mutex> lock(FLock);
        H->Remote = new (P) TFree{H->Remote};
        if (!H->RemoteListed) {
            H->RemoteListed = true;
            H->NextRemote = H->Owner->RemoteChunks;
            H->Owner->RemoteChunks = H;
            H->Owner->HasRemote.store(true, std::memory_order_release);
        }
    }

    // The blocks other threads gave back become the owner's own. Taken
    // from their chunks all at once, under the lock: a chunk given back
    // whole may go back to the heap.
    static void TakeOverRemote(TThread* T)
    {
        std::vector<std::pair<THeader*, TFree*>> taken;
        {
            std::lock_guard<std::mutex> lock(FLock);
            T->HasRemote.store(false, std::memory_order_relaxed);
            for (THeader* h = T->RemoteChunks; h; h = h->NextRemote) {
                taken.emplace_back(h, h->Remote);
                h->Remote = nullptr;
                h->RemoteListed = false;
            }
            T->RemoteChunks = nullptr;
        }
        for (auto [h, f] : taken)
            while (f) {
                TFree* next = f->Next;
                GiveBack(T, h, f);
                f = next;
            }
    }

    // A block of the chunk, cut after the last or one given back; none when
    // the chunk has neither.
    static void* Cut(THeader* H)
    {
        if (!H) return nullptr;
        if (H->Used + kBlock <= kChunkBytes) {
            void* p = reinterpret_cast<char*>(H) + H->Used;
            H->Used += static_cast<std::uint32_t>(kBlock);
            ++H->Live;
            return p;
        }
        if (TFree* f = H->Holes) {
            H->Holes = f->Next;
            ++H->Live;
            return f;
        }
        return nullptr;
    }

    // The current chunk is used up: blocks given back on other threads,
    // else an empty chunk, else one with holes, else a new one.
    [[gnu::noinline]] static void* AllocateSlow()
    {
        TThread* t = FThread ? FThread : NewThread();
        if (t->HasRemote.load(std::memory_order_acquire)) {
            TakeOverRemote(t);
            if (void* p = Cut(t->Current)) return p;
        }
        THeader* h;
        if (t->Empty) {
            h = t->Empty;
            t->Empty = h->Next;
            h->Next = nullptr;
            --t->EmptyCount;
        } else if (t->Partial) {
            h = t->Partial;
            Unlink(t, h);
        } else {
            void* mem = std::aligned_alloc(kChunkBytes, kChunkBytes);
            if (!mem) throw std::bad_alloc();
            h = new (mem) THeader{t, 0, 0, nullptr, nullptr, nullptr, false, nullptr, nullptr, false};
            Reset(h);
            FChunks.fetch_add(1, std::memory_order_relaxed);
        }
        // The chunk given up is used up: a block given back there lists it
        // again.
        t->Current = h;
        return Cut(h);
    }

    static inline thread_local TThread* FThread = nullptr;
    static inline std::mutex FLock;
    static inline std::atomic<std::size_t> FChunks{0};
};
