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
#include <set>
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
