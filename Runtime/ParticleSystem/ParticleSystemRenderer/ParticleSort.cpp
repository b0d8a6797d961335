/*
 * Sorts a draw order in place by the bit patterns of its keys. IntroSort splits a range around a
 * sampled pivot until 31 entries or fewer are left for InsertionSort, and falls back to HeapSort
 * when its budget runs out, so bad pivots can't make it quadratic. The comparator passed through
 * the helpers says which entry comes first, so one set of templates serves both directions.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSort.h"
#include <cstring>
#include <utility>

namespace
{
constexpr size_t kInsertionSortMax = 31;
constexpr size_t kNintherMin = 65;

// Among negative floats a larger magnitude has the larger pattern, so -9.7 ranks above -2 here,
// opposite to the float order. memcpy reads the bits without breaking the aliasing rules.
inline uint32_t KeyBits(const ParticleSortEntry& e)
{
    uint32_t bits;
    std::memcpy(&bits, &e.key, sizeof(bits));
    return bits;
}

struct Descending
{
    bool operator()(const ParticleSortEntry& a, const ParticleSortEntry& b) const { return KeyBits(a) > KeyBits(b); }
};

struct Ascending
{
    bool operator()(const ParticleSortEntry& a, const ParticleSortEntry& b) const { return KeyBits(a) < KeyBits(b); }
};

template <class Before>
void InsertionSort(ParticleSortEntry* first, ParticleSortEntry* last, Before before)
{
    for (ParticleSortEntry* i = first + 1; i < last; ++i)
    {
        const ParticleSortEntry value = *i;
        ParticleSortEntry* j = i;
        for (; j > first && before(value, j[-1]); --j)
            *j = j[-1];
        *j = value;
    }
}

// Keeps at the root the entry that belongs last in the order. The value is held aside and written
// once, when its place is found.
template <class Before>
void SiftDown(ParticleSortEntry* heap, size_t root, size_t count, Before before)
{
    const ParticleSortEntry value = heap[root];
    for (size_t child = 2 * root + 1; child < count; child = 2 * root + 1)
    {
        if (child + 1 < count && before(heap[child], heap[child + 1]))
            ++child;
        if (!before(value, heap[child]))
            break;
        heap[root] = heap[child];
        root = child;
    }
    heap[root] = value;
}

template <class Before>
void HeapSort(ParticleSortEntry* first, size_t count, Before before)
{
    for (size_t i = count / 2; i-- > 0;)
        SiftDown(first, i, count, before);
    for (size_t end = count; end-- > 1;)
    {
        // The root belongs last, so it goes to the end and the heap shrinks by one.
        std::swap(first[0], first[end]);
        SiftDown(first, 0, end, before);
    }
}

template <class Before>
const ParticleSortEntry* MedianOfThree(const ParticleSortEntry* a, const ParticleSortEntry* b,
                                       const ParticleSortEntry* c, Before before)
{
    if (before(*a, *b))
        return before(*b, *c) ? b : (before(*a, *c) ? c : a);
    return before(*a, *c) ? a : (before(*b, *c) ? c : b);
}

template <class Before>
void IntroSort(ParticleSortEntry* first, ParticleSortEntry* last, size_t budget, Before before)
{
    while (size_t(last - first) > kInsertionSortMax)
    {
        const size_t count = size_t(last - first);
        if (budget == 0)
        {
            HeapSort(first, count, before);
            return;
        }
        // Each split leaves about three quarters of the budget: 1000, 750, 562 and so on down to
        // 0, which allows a depth that grows with the logarithm of the count.
        budget = budget / 2 + budget / 4;

        ParticleSortEntry* mid = first + count / 2;
        ParticleSortEntry* back = last - 1;
        const ParticleSortEntry* pivotAt;
        if (count >= kNintherMin)
        {
            const size_t step = count / 8;
            pivotAt = MedianOfThree(MedianOfThree(first, first + step, first + 2 * step, before),
                                    MedianOfThree(mid - step, mid, mid + step, before),
                                    MedianOfThree(back - 2 * step, back - step, back, before), before);
        }
        else
            pivotAt = MedianOfThree(first, mid, back, before);
        // A copy, because the swaps below may move the pivot's own entry.
        const ParticleSortEntry pivot = *pivotAt;

        // Hoare partition: both halves end up non-empty because the pivot is an element of the range.
        ParticleSortEntry* i = first;
        ParticleSortEntry* j = back;
        for (;;)
        {
            // No bounds tests are needed: the pivot's own value, and later the swapped entries,
            // stop both scans inside the range.
            while (before(*i, pivot))
                ++i;
            while (before(pivot, *j))
                --j;
            if (i >= j)
                break;
            std::swap(*i, *j);
            ++i;
            --j;
        }
        ParticleSortEntry* split = j + 1;
        // Recurse into the smaller half so the stack stays logarithmic.
        if (split - first < last - split)
        {
            IntroSort(first, split, budget, before);
            first = split;
        }
        else
        {
            IntroSort(split, last, budget, before);
            last = split;
        }
    }
    InsertionSort(first, last, before);
}
} // namespace

void SortByKeyDescending(ParticleSortEntry* entries, size_t count)
{
    if (count > 1)
        IntroSort(entries, entries + count, count, Descending());
}

void SortByKeyAscending(ParticleSortEntry* entries, size_t count)
{
    if (count > 1)
        IntroSort(entries, entries + count, count, Ascending());
}
