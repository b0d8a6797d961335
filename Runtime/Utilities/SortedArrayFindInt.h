#pragma once
#include <cstddef>
#include <cstdint>

// Lower-bound search over records sorted by a leading signed 32-bit key. Returns the position of
// the record holding the key, or `end` when there is none.
template <typename Record> const Record* SortedArrayFindInt(const Record* begin, const Record* end, int32_t key)
{
    size_t count = static_cast<size_t>(end - begin);
    const Record* first = begin;
    while (count > 0)
    {
        const size_t half = count / 2;
        const Record* middle = first + half;
        if (*reinterpret_cast<const int32_t*>(middle) < key)
        {
            first = middle + 1;
            count -= half + 1;
        }
        else
            count = half;
    }
    if (first != end && *reinterpret_cast<const int32_t*>(first) == key)
        return first;
    return end;
}

// The same search where the caller wants null for a missing key.
template <typename Record> const Record* SortedArrayFindIntOrNull(const Record* begin, const Record* end, int32_t key)
{
    const Record* found = SortedArrayFindInt(begin, end, key);
    return found == end ? nullptr : found;
}
