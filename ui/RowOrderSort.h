#pragma once
// The sort of a virtual grid's row order by the owner's comparer. That comparer is a call through
// a function pointer on the owner's data, so the sort is built to call it as few times as a quick
// sort must and to never branch on its answer: each partition step moves the element by the answer
// with arithmetic instead of a jump, which on prices in random order saves the mispredicted
// branch that half the comparisons of a classic quick sort cost. Runs of keys equal to the
// previous pivot are set aside in one pass, and a range that keeps partitioning badly is finished
// by a heap sort, so no order of keys makes the sort quadratic. Not stable.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace pxr9::ui {
namespace detail {

// Ranges up to this size are finished by insertion.
inline constexpr std::ptrdiff_t kInsertionSortSize = 24;

template <class T, class Less>
void InsertionSort(T* first, T* last, Less& less)
{
    for (T* next = first + 1; next < last; ++next) {
        const T value = *next;
        T* hole = next;
        while (hole > first && less(value, hole[-1])) {
            *hole = hole[-1];
            --hole;
        }
        *hole = value;
    }
}

// Moves the elements of (first, last) for which goesLeft holds before the others, without a
// branch on goesLeft's answer, and puts the pivot *first between the two groups; returns its place.
template <class T, class GoesLeft>
T* PartitionAroundFirst(T* first, T* last, GoesLeft goesLeft)
{
    T* boundary = first + 1;
    for (T* next = first + 1; next < last; ++next) {
        const T value = *next;
        const bool left = goesLeft(value);
        *next = *boundary;
        *boundary = value;
        boundary += left ? 1 : 0;
    }
    T* pivot = boundary - 1;
    std::swap(*first, *pivot);
    return pivot;
}

// Puts the median of the first, middle and last element at first.
template <class T, class Less>
void MedianToFirst(T* first, T* last, Less& less)
{
    T* a = first + 1;
    T* b = first + (last - first) / 2;
    T* c = last - 1;
    if (less(*b, *a)) {
        std::swap(*a, *b);
    }
    if (less(*c, *b)) {
        std::swap(*b, *c);
    }
    if (less(*b, *a)) {
        std::swap(*a, *b);
    }
    std::swap(*first, *b);
}

// Sorts [first, last). Unless leftmost, first[-1] is an earlier pivot that no element here sorts
// before. badAllowed counts the lopsided partitions left before the heap sort takes over.
template <class T, class Less>
void QuickSort(T* first, T* last, Less& less, int badAllowed, bool leftmost)
{
    while (last - first > kInsertionSortSize) {
        MedianToFirst(first, last, less);
        const T pivot = *first;
        if (!leftmost && !less(first[-1], pivot)) {
            // The pivot equals the earlier one: every key equal to it is in place once moved left.
            first = PartitionAroundFirst(first, last, [&](const T& value) { return !less(pivot, value); }) + 1;
            continue;
        }
        T* middle = PartitionAroundFirst(first, last, [&](const T& value) { return less(value, pivot); });
        const std::ptrdiff_t leftSize = middle - first;
        const std::ptrdiff_t rightSize = last - middle - 1;
        const std::ptrdiff_t size = last - first;
        if ((leftSize < size / 8 || rightSize < size / 8) && --badAllowed <= 0) {
            std::make_heap(first, last, less);
            std::sort_heap(first, last, less);
            return;
        }
        // The smaller part by recursion, the larger one by the loop: the stack stays shallow.
        if (leftSize < rightSize) {
            QuickSort(first, middle, less, badAllowed, leftmost);
            first = middle + 1;
            leftmost = false;
        } else {
            QuickSort(middle + 1, last, less, badAllowed, false);
            last = middle;
        }
    }
    InsertionSort(first, last, less);
}

} // namespace detail

// Sorts [first, last) so that less(b, a) is false for every a before b.
template <class T, class Less>
void SortRowOrder(T* first, T* last, Less less)
{
    if (last - first < 2) {
        return;
    }
    const auto size = static_cast<std::size_t>(last - first);
    detail::QuickSort(first, last, less, static_cast<int>(std::bit_width(size)), true);
}

} // namespace pxr9::ui
