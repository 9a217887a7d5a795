// The board objects' short-list vector: crossing from its inline room to
// the heap and back must keep every element, and an element of the vector
// passed to its own growth must survive the move.
#include "layout/board/InlineVec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TVec = TInlineVec<int, 2>;

std::vector<int> Items(const TVec& V) { return {V.begin(), V.end()}; }

TEST(InlineVec, GrowsOutOfItsRoomAndBackKeepingTheElements)
{
    TVec v;
    EXPECT_TRUE(v.IsInline());
    v.push_back(1);
    v.push_back(2);
    EXPECT_TRUE(v.IsInline());
    // The element pushed lies in the room that the growth gives up.
    v.push_back(v[0]);
    EXPECT_FALSE(v.IsInline());
    EXPECT_EQ(Items(v), (std::vector<int>{1, 2, 1}));
    v.insert(v.begin() + 1, {7, 8});
    EXPECT_EQ(Items(v), (std::vector<int>{1, 7, 8, 2, 1}));
    v.insert(v.begin(), v.begin() + 3, v.end());   // a range of itself
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1, 1, 7, 8, 2, 1}));
    v.erase(v.begin() + 1, v.begin() + 6);
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1}));
    v.shrink_to_fit();
    EXPECT_TRUE(v.IsInline());
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1}));
    v.resize(4, 9);
    EXPECT_EQ(Items(v), (std::vector<int>{2, 1, 9, 9}));
    v.assign(v.begin() + 1, v.end());   // shorter, from itself
    EXPECT_EQ(Items(v), (std::vector<int>{1, 9, 9}));
    EXPECT_EQ(erase_if(v, [](int x) { return x == 9; }), 2u);
    EXPECT_EQ(v, std::vector<int>{1});
}

TEST(InlineVec, MovesAndCopiesLeaveBothSidesWhole)
{
    for (const size_t n : {size_t(0), size_t(2), size_t(5)}) {
        SCOPED_TRACE(n);
        TVec a;
        for (size_t i = 0; i < n; ++i) a.push_back(static_cast<int>(i) + 10);
        const std::vector<int> want = Items(a);
        TVec copy = a;
        EXPECT_EQ(Items(copy), want);
        TVec moved = std::move(a);
        EXPECT_EQ(Items(moved), want);
        EXPECT_TRUE(a.empty());
        EXPECT_TRUE(a.IsInline());
        a.push_back(3);   // a moved-from vector is usable
        TVec target{1, 2, 3, 4, 5, 6};
        target = std::move(moved);
        EXPECT_EQ(Items(target), want);
        target = copy;
        EXPECT_EQ(target, copy);
        target.swap(a);
        EXPECT_EQ(Items(target), std::vector<int>{3});
        EXPECT_EQ(Items(a), want);
    }
}

} // namespace
