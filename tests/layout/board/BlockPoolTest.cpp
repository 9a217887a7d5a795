#include "layout/board/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

// Each test takes a pool of its own block size, so that their chunk counts
// do not mix.
template <std::size_t Size>
using TPool = TBlockPool<Size, 8>;

template <typename TP>
std::vector<void*> Take(std::size_t N)
{
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < N; ++i) {
        void* p = TP::Allocate();
        // Written whole: the address checker sees a block that ran past its chunk.
        std::memset(p, static_cast<int>(i), TP::kBlock);
        blocks.push_back(p);
    }
    return blocks;
}

template <typename TP>
void GiveBack(const std::vector<void*>& Blocks)
{
    for (void* p : Blocks) TP::Free(p);
}

} // namespace

TEST(BlockPool, BlocksMadeInARowLieSideBySideAndAChunkEmptiedStartsAgain)
{
    using P = TPool<216>;
    const std::vector<void*> first = Take<P>(100);
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_EQ(static_cast<char*>(first[i]) - static_cast<char*>(first[i - 1]), 216) << i;
    const std::size_t chunks = P::Chunks();
    GiveBack<P>(first);
    // Every block is back: the chunk is cut from its start again.
    const std::vector<void*> again = Take<P>(100);
    EXPECT_EQ(again, first);
    EXPECT_EQ(P::Chunks(), chunks);
    GiveBack<P>(again);
}

TEST(BlockPool, BlocksGivenBackAreUsedBeforeANewChunk)
{
    using P = TPool<64>;
    const std::size_t perChunk = P::BlocksPerChunk();
    std::vector<void*> blocks = Take<P>(5 * perChunk);
    const std::size_t chunks = P::Chunks();
    // Every second block back, in every chunk, the current one included.
    std::vector<void*> kept, back;
    for (std::size_t i = 0; i < blocks.size(); ++i) (i % 2 ? back : kept).push_back(blocks[i]);
    GiveBack<P>(back);
    std::vector<void*> taken = Take<P>(back.size());
    EXPECT_EQ(P::Chunks(), chunks);
    std::sort(taken.begin(), taken.end());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(taken, back);
    GiveBack<P>(taken);
    GiveBack<P>(kept);
}

TEST(BlockPool, ChurnHoldsNoMoreChunksThanThePeakNeeds)
{
    using P = TPool<120>;
    const std::size_t perChunk = P::BlocksPerChunk();
    std::mt19937 random(7);
    std::vector<void*> live;
    std::size_t peak = 0;
    for (int round = 0; round < 20000; ++round) {
        // Grows to about 3,000 blocks, then holds there, in random order.
        if (live.size() < 3000 && random() % 3 != 0) {
            live.push_back(P::Allocate());
        } else if (!live.empty()) {
            const std::size_t k = random() % live.size();
            P::Free(live[k]);
            live[k] = live.back();
            live.pop_back();
        }
        peak = std::max(peak, live.size());
    }
    EXPECT_LE(P::Chunks(), peak / perChunk + 2);
    GiveBack<P>(live);
}

TEST(BlockPool, EmptyChunksBeyondTheReserveGoBackToTheHeap)
{
    using P = TPool<1000>;
    const std::size_t perChunk = P::BlocksPerChunk();
    const std::vector<void*> blocks = Take<P>((P::kKeptEmpty + 20) * perChunk);
    EXPECT_GE(P::Chunks(), P::kKeptEmpty + 20);
    GiveBack<P>(blocks);
    EXPECT_LE(P::Chunks(), P::kKeptEmpty + 1);
}

TEST(BlockPool, BlocksGivenBackOnAnotherThreadReturnToTheirOwn)
{
    using P = TPool<88>;
    const std::size_t perChunk = P::BlocksPerChunk();
    std::vector<void*> made;
    std::size_t chunks = 0;
    std::thread owner([&] {
        made = Take<P>(3 * perChunk);
        chunks = P::Chunks();
    });
    owner.join();
    // Given back here, after the thread that made them has ended: its
    // chunks take them, and nothing is touched that went with it.
    GiveBack<P>(made);
    EXPECT_EQ(P::Chunks(), chunks);

    // A thread that gives back blocks of a live thread: that thread uses
    // them again once its current chunk is used up, before a new chunk.
    std::vector<void*> first, second;
    std::size_t before = 0, after = 0;
    std::thread maker([&] {
        first = Take<P>(2 * perChunk);
        std::thread other([&] { GiveBack<P>(first); });
        other.join();
        before = P::Chunks();
        second = Take<P>(2 * perChunk);
        after = P::Chunks();
        GiveBack<P>(second);
    });
    maker.join();
    EXPECT_LE(after, before + 1);
}
