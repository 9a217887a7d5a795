#pragma once
// A vector that keeps its first N elements inside itself.
//
// Board objects carry short lists: a track has two points, most objects
// belong to one or two groups, a pad has a rubber band or two. Kept in a
// std::vector, every such list is a heap block of its own, so a pass over a
// board (an undo snapshot compares every object with its record) waits on a
// separate cache miss per list, and every copy allocates per list. Here the
// first N elements live in the object's own bytes; only a longer list (an
// area's outline) goes to the heap.
//
// Only the part of std::vector's interface the board code uses, for
// trivially copyable elements (points, ids, pointers): elements are moved
// with memcpy and never destroyed. As with std::vector, clear() and a
// shorter assignment keep the room already held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

template <typename T, std::uint32_t N>
class TInlineVec {
    static_assert(N > 0, "an inline vector keeps at least one element inside");
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are moved as bytes");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TInlineVec() noexcept {}
    TInlineVec(std::initializer_list<T> Items) { assign(Items.begin(), Items.end()); }
    explicit TInlineVec(size_type Count) { resize(Count); }
    TInlineVec(size_type Count, const T& Value) { assign(Count, Value); }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    TInlineVec(It First, It Last) { assign(First, Last); }
    TInlineVec(const TInlineVec& Other) { CopyFrom(Other); }
    TInlineVec(TInlineVec&& Other) noexcept { Take(Other); }
    ~TInlineVec() { Free(); }

    TInlineVec& operator=(const TInlineVec& Other)
    {
        CopyFrom(Other);
        return *this;
    }
    TInlineVec& operator=(TInlineVec&& Other) noexcept
    {
        if (this != &Other) {
            Free();
            Take(Other);
        }
        return *this;
    }
    TInlineVec& operator=(std::initializer_list<T> Items)
    {
        assign(Items.begin(), Items.end());
        return *this;
    }

    size_type size() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    size_type capacity() const noexcept { return FCap; }
    // Whether the elements lie in the vector's own bytes.
    bool IsInline() const noexcept { return FCap == N; }

    T* data() noexcept { return FCap > N ? FHeap : InlineData(); }
    const T* data() const noexcept { return FCap > N ? FHeap : InlineData(); }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + FSize; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + FSize; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](size_type I) noexcept { return data()[I]; }
    const T& operator[](size_type I) const noexcept { return data()[I]; }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    T& back() noexcept { return data()[FSize - 1]; }
    const T& back() const noexcept { return data()[FSize - 1]; }

    void reserve(size_type Count)
    {
        if (Count > FCap) Grow(Count);
    }
    void clear() noexcept { FSize = 0; }
    // Gives back heap room a shorter list no longer needs.
    void shrink_to_fit()
    {
        if (FCap == N || FSize == FCap) return;
        T* heap = FHeap;
        if (FSize <= N) {
            std::memcpy(static_cast<void*>(FInline), heap, FSize * sizeof(T));
            FCap = N;
        } else {
            T* fresh = Allocate(FSize);
            std::memcpy(static_cast<void*>(fresh), heap, FSize * sizeof(T));
            FHeap = fresh;
            FCap = static_cast<std::uint32_t>(FSize);
        }
        ::operator delete(heap);
    }

    void push_back(const T& Value)
    {
        const T v = Value;   // Value may lie in this vector
        if (FSize == FCap) Grow(NextCap(FSize + 1));
        data()[FSize++] = v;
    }
    template <typename... Args>
    T& emplace_back(Args&&... A)
    {
        const T v(std::forward<Args>(A)...);
        push_back(v);
        return back();
    }
    void pop_back() noexcept { --FSize; }

    void resize(size_type Count) { resize(Count, T{}); }
    void resize(size_type Count, const T& Value)
    {
        const T v = Value;
        if (Count > FCap) Grow(std::max<size_type>(Count, NextCap(Count)));
        T* d = data();
        for (size_type i = FSize; i < Count; ++i) d[i] = v;
        FSize = static_cast<std::uint32_t>(Count);
    }

    void assign(size_type Count, const T& Value)
    {
        const T v = Value;
        clear();
        resize(Count, v);
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    void assign(It First, It Last)
    {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<It>::iterator_category>) {
            const auto count = static_cast<size_type>(std::distance(First, Last));
            // The source may lie in this vector: copied to fresh room first.
            if (count > FCap) {
                TInlineVec fresh;
                fresh.Grow(count);
                std::copy(First, Last, fresh.data());
                fresh.FSize = static_cast<std::uint32_t>(count);
                *this = std::move(fresh);
                return;
            }
            std::copy(First, Last, data());
            FSize = static_cast<std::uint32_t>(count);
        } else {
            clear();
            for (; First != Last; ++First) push_back(*First);
        }
    }
    void assign(std::initializer_list<T> Items) { assign(Items.begin(), Items.end()); }
    // Becomes a copy of Other. A list short enough to lie inline is copied
    // as the whole inline room: a copy of fixed size takes a few moves, one
    // of just its elements took a call, and copies of board objects make
    // three such lists each. Every vector has that much room, inline or on
    // the heap, so the bytes past the elements are there to be read.
    void CopyFrom(const TInlineVec& Other)
    {
        if (this == &Other) return;
        if (Other.FSize <= N) {
            std::memcpy(static_cast<void*>(data()), static_cast<const void*>(Other.data()), sizeof(FInline));
            FSize = Other.FSize;
            return;
        }
        assign(Other.begin(), Other.end());
    }

    iterator insert(const_iterator Pos, const T& Value) { return insert(Pos, size_type(1), Value); }
    iterator insert(const_iterator Pos, size_type Count, const T& Value)
    {
        const T v = Value;
        const size_type at = static_cast<size_type>(Pos - begin());
        T* d = OpenGap(at, Count);
        for (size_type i = 0; i < Count; ++i) d[at + i] = v;
        return d + at;
    }
    template <typename It, typename = std::enable_if_t<!std::is_integral_v<It>>>
    iterator insert(const_iterator Pos, It First, It Last)
    {
        const size_type at = static_cast<size_type>(Pos - begin());
        // Copied out first: the source may lie in this vector.
        const std::vector<T> items(First, Last);
        T* d = OpenGap(at, items.size());
        if (!items.empty()) std::memcpy(static_cast<void*>(d + at), items.data(), items.size() * sizeof(T));
        return d + at;
    }
    iterator insert(const_iterator Pos, std::initializer_list<T> Items)
    {
        return insert(Pos, Items.begin(), Items.end());
    }

    iterator erase(const_iterator Pos) { return erase(Pos, Pos + 1); }
    iterator erase(const_iterator First, const_iterator Last)
    {
        T* d = data();
        const size_type at = static_cast<size_type>(First - d);
        const size_type count = static_cast<size_type>(Last - First);
        if (count) {
            std::memmove(static_cast<void*>(d + at), d + at + count, (FSize - at - count) * sizeof(T));
            FSize -= static_cast<std::uint32_t>(count);
        }
        return d + at;
    }

    void swap(TInlineVec& Other) noexcept
    {
        TInlineVec t(std::move(Other));
        Other = std::move(*this);
        *this = std::move(t);
    }

    friend bool operator==(const TInlineVec& A, const TInlineVec& B)
    {
        return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin());
    }
    friend bool operator==(const TInlineVec& A, const std::vector<T>& B)
    {
        return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin());
    }

private:
    T* InlineData() noexcept { return reinterpret_cast<T*>(FInline); }
    const T* InlineData() const noexcept { return reinterpret_cast<const T*>(FInline); }

    static T* Allocate(size_type Count) { return static_cast<T*>(::operator new(Count * sizeof(T))); }
    static size_type NextCap(size_type Need) { return std::max<size_type>(Need, 2 * static_cast<size_type>(N)); }

    // Room for at least Count elements; the elements stay.
    void Grow(size_type Count)
    {
        const size_type cap = std::max<size_type>(Count, 2 * static_cast<size_type>(FCap));
        T* fresh = Allocate(cap);
        if (FSize) std::memcpy(static_cast<void*>(fresh), data(), FSize * sizeof(T));
        if (FCap > N) ::operator delete(FHeap);
        FHeap = fresh;
        FCap = static_cast<std::uint32_t>(cap);
    }

    // Makes room for Count elements at At; returns the data.
    T* OpenGap(size_type At, size_type Count)
    {
        if (FSize + Count > FCap) Grow(FSize + Count);
        T* d = data();
        std::memmove(static_cast<void*>(d + At + Count), d + At, (FSize - At) * sizeof(T));
        FSize += static_cast<std::uint32_t>(Count);
        return d;
    }

    void Free() noexcept
    {
        if (FCap > N) ::operator delete(FHeap);
        FCap = N;
        FSize = 0;
    }

    // Other's elements become this vector's (this holds no heap room);
    // Other is left empty and inline.
    void Take(TInlineVec& Other) noexcept
    {
        FSize = Other.FSize;
        FCap = Other.FCap;
        if (Other.FCap > N) FHeap = Other.FHeap;
        else std::memcpy(FInline, Other.FInline, Other.FSize * sizeof(T));
        Other.FSize = 0;
        Other.FCap = N;
    }

    std::uint32_t FSize = 0;
    std::uint32_t FCap = N;   // N while the elements are inline
    union {
        T* FHeap;
        alignas(T) unsigned char FInline[N * sizeof(T)];
    };
};

// Erases the elements Pred holds true for, as std::erase_if does for a
// std::vector; returns how many.
template <typename T, std::uint32_t N, typename TPred>
std::size_t erase_if(TInlineVec<T, N>& V, TPred Pred)
{
    const auto end = std::remove_if(V.begin(), V.end(), Pred);
    const auto count = static_cast<std::size_t>(V.end() - end);
    V.erase(end, V.end());
    return count;
}
