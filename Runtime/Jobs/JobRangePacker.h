#pragma once
#include <cstdint>
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Utilities/DynamicArray.h"

// Packs the items of several sources into jobs of equal capacity: a source may be split over jobs and
// a job may hold ranges of several sources; each job's ranges are contiguous in the range array.
struct JobRangePacker
{
    // Per-job record in the caller's array; `userValue` is the caller's.
    struct Job
    {
        uint64_t firstRangeIndex;
        uint64_t rangeCount;
        uint64_t userValue;
    };
    struct Added
    {
        uint64_t firstRange;
        uint64_t rangeCount;
    };

    uint64_t currentJob;
    uint64_t currentFill;
    uint64_t sourceIndex;
    Job* jobs;
    uint64_t capacityPerJob;

    // The first item added opens job 0. `jobs` must hold every job the items need.
    void Reset(Job* jobArray, uint64_t capacity);
    // Appends ranges {startIndex, rangeSize} of the next source, with its index in `owners`.
    Added Add(uint64_t itemCount, dynamic_array<BlockRange>& ranges, dynamic_array<int32_t>& owners);
};
