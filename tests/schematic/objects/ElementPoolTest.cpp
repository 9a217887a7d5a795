// The block pool behind the elements: blocks of one size class are reused
// once freed, never handed out twice at once, aligned, and large requests
// go to the heap.
#include "schematic/objects/ElementPool.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <vector>

TEST(ElementPool, BlocksAreDistinctAlignedAndReusedBySizeClass)
{
    TBlockPool pool;
    std::vector<std::pair<void*, std::size_t>> live;
    std::set<std::uintptr_t> seen;
    // Sizes across several classes, more than one chunk's worth (blocks
    // average half the largest class).
    const int count = static_cast<int>(3 * TBlockPool::kChunkBytes / (TBlockPool::kLargest / 2));
    for (int i = 0; i < count; ++i) {
        const std::size_t size = 1 + static_cast<std::size_t>(i * 37) % TBlockPool::kLargest;
        void* p = pool.Allocate(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % TBlockPool::kGranule, 0u) << size;
        std::memset(p, 0xA5, size);   // the whole block is usable (ASan checks the chunk)
        EXPECT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(p)).second) << "handed out twice: " << i;
        live.push_back({p, size});
    }
    EXPECT_GT(pool.Chunks(), 1u);

    // A freed block serves the next request of its class, whatever the exact
    // size within the class; another class does not take it.
    void* a = pool.Allocate(100);   // class of 97..112 bytes
    pool.Free(a, 100);
    void* other = pool.Allocate(40);
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.Allocate(112), a);
    pool.Free(other, 40);

    // Freed blocks come back before the pool takes more memory.
    const std::size_t chunks = pool.Chunks();
    for (auto& [p, size] : live) pool.Free(p, size);
    for (auto& [p, size] : live) p = pool.Allocate(size);
    EXPECT_EQ(pool.Chunks(), chunks);
    for (auto& [p, size] : live) pool.Free(p, size);

    // Beyond the largest class: the heap, not a chunk.
    void* big = pool.Allocate(TBlockPool::kLargest + 1);
    std::memset(big, 0, TBlockPool::kLargest + 1);
    pool.Free(big, TBlockPool::kLargest + 1);
    EXPECT_EQ(pool.Chunks(), chunks);
}

TEST(ElementPool, AChunkWhoseBlocksAllCameBackIsCutAfreshFromItsStart)
{
    // After blocks come back in any order, a list made anew lies in the
    // order it is made, as the first one did, not in the order of the frees.
    TBlockPool pool;
    const int count = static_cast<int>(3 * TBlockPool::kChunkBytes / 96);
    auto sizeOf = [](int I) { return static_cast<std::size_t>(24 + 16 * (I % 11)); };
    std::vector<void*> first;
    for (int i = 0; i < count; ++i) first.push_back(pool.Allocate(sizeOf(i)));
    const std::size_t chunks = pool.Chunks();
    std::vector<int> order(first.size());
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) pool.Free(first[static_cast<size_t>(i)], sizeOf(i));

    std::vector<void*> again;
    for (int i = 0; i < count; ++i) again.push_back(pool.Allocate(sizeOf(i)));
    EXPECT_EQ(pool.Chunks(), chunks);
    std::set<void*> distinct(again.begin(), again.end());
    EXPECT_EQ(distinct.size(), again.size());
    // Within a chunk each block follows the one made before it.
    int ascending = 0;
    for (size_t i = 1; i < again.size(); ++i) ascending += again[i] > again[i - 1];
    EXPECT_GE(ascending, count - static_cast<int>(chunks) - 1);

    // A chunk with one block still out keeps its free blocks for reuse and
    // is not cut afresh over that block.
    for (int i = 1; i < count; ++i) pool.Free(again[static_cast<size_t>(i)], sizeOf(i));
    std::memset(again[0], 0x5A, sizeOf(0));
    std::vector<void*> third;
    for (int i = 1; i < count; ++i) {
        third.push_back(pool.Allocate(sizeOf(i)));
        EXPECT_NE(third.back(), again[0]);
        std::memset(third.back(), 0, sizeOf(i));
    }
    EXPECT_EQ(static_cast<unsigned char*>(again[0])[sizeOf(0) - 1], 0x5A);
    EXPECT_EQ(pool.Chunks(), chunks);
}

TEST(ElementPool, BlocksFreedOnAnotherThreadGoBackToTheirPool)
{
    TBlockPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) blocks.push_back(pool.Allocate(48));
    std::thread other([&] {
        for (void* p : blocks) TBlockPool::FreeFromOtherThread(p, 48);
    });
    other.join();
    // Every block came back, so the pool cuts its chunk afresh and serves
    // the same blocks again without taking more memory.
    const std::size_t chunks = pool.Chunks();
    std::set<void*> before(blocks.begin(), blocks.end());
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(before.count(pool.Allocate(48))) << i;
    EXPECT_EQ(pool.Chunks(), chunks);
}

TEST(ElementPool, RandomMakingAndFreeingNeverHandsOutALiveBlock)
{
    // Blocks of every class made and freed in random order, in bursts that
    // empty whole chunks now and then: every live block keeps its bytes and
    // no two live blocks overlap, whichever way chunks are cut afresh.
    TBlockPool pool;
    struct TLive {
        unsigned char* P;
        std::size_t Size;
        unsigned char Fill;
    };
    std::vector<TLive> live;
    std::mt19937 rnd(11);
    auto check = [](const TLive& L) {
        for (std::size_t i = 0; i < L.Size; ++i)
            if (L.P[i] != L.Fill) return false;
        return true;
    };
    for (int round = 0; round < 40; ++round) {
        const int makes = static_cast<int>(rnd() % 6000);
        for (int i = 0; i < makes; ++i) {
            const std::size_t size = 1 + rnd() % TBlockPool::kLargest;
            auto* p = static_cast<unsigned char*>(pool.Allocate(size));
            const auto fill = static_cast<unsigned char>(rnd());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
        std::shuffle(live.begin(), live.end(), rnd);
        // Most rounds free some; every eighth frees all, emptying every chunk.
        const size_t keep = round % 8 == 7 ? 0 : live.size() * (rnd() % 100) / 100;
        while (live.size() > keep) {
            ASSERT_TRUE(check(live.back())) << "round " << round;
            pool.Free(live.back().P, live.back().Size);
            live.pop_back();
        }
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
        for (const TLive& l : live) {
            ASSERT_TRUE(check(l)) << "round " << round;
            spans.emplace_back(reinterpret_cast<std::uintptr_t>(l.P), reinterpret_cast<std::uintptr_t>(l.P) + l.Size);
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first) << "round " << round;
    }
    for (const TLive& l : live) pool.Free(l.P, l.Size);
    // Bursts of at most 6,000 blocks of at most 1 KB, with what is kept:
    // a few chunks, reused rather than taken anew round after round.
    EXPECT_LE(pool.Chunks(), 12u);
}

TEST(ElementPool, ElementsOfEveryKindComeAndGoThroughThePool)
{
    // Made and freed in mixed order and sizes; freed through the base
    // class, which passes the size of the most derived one.
    std::vector<std::unique_ptr<TElement>> list;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            if (i % 3 == 0) list.push_back(std::make_unique<TText>(TForReading{}));
            else list.push_back(std::make_unique<TLPunkt>());
        }
        for (size_t i = 0; i < list.size(); i += 2) list[i].reset();
        std::erase(list, nullptr);
    }
    for (const auto& e : list) EXPECT_TRUE(e->TypeCode == etText || e->TypeCode == etLPunkt);
}
