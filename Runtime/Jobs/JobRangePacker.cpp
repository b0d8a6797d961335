/*
 * Cuts each source's items into ranges that fill jobs to an equal capacity, carrying the partly
 * filled job over from one Add to the next until Reset.
 */
#include "Runtime/Jobs/JobRangePacker.h"
#include <algorithm>

void JobRangePacker::Reset(Job* jobArray, uint64_t capacity)
{
    // All ones wraps to 0 when the first item opens a job; as a fill it counts as full at any
    // capacity.
    currentJob = ~uint64_t(0);
    currentFill = ~uint64_t(0);
    sourceIndex = 0;
    jobs = jobArray;
    capacityPerJob = capacity;
}

JobRangePacker::Added JobRangePacker::Add(uint64_t itemCount, dynamic_array<BlockRange>& ranges,
                                          dynamic_array<int32_t>& owners)
{
    Added added = {ranges.size(), 0};
    uint64_t placed = 0;
    while (placed < itemCount)
    {
        if (currentFill >= capacityPerJob)
        {
            ++currentJob;
            jobs[currentJob].firstRangeIndex = ranges.size();
            jobs[currentJob].rangeCount = 0;
            currentFill = 0;
        }
        // With capacity 4, sources of 3 and 6 items give {0,3} and {0,1} in job 0, {1,4} in job 1,
        // {5,1} in job 2.
        const uint64_t n = std::min(capacityPerJob - currentFill, itemCount - placed);
        BlockRange range = {placed, n, 0};
        ranges.push_back(range);
        owners.push_back(static_cast<int32_t>(sourceIndex));
        ++jobs[currentJob].rangeCount;
        ++added.rangeCount;
        placed += n;
        currentFill += n;
    }
    // Moves on for an empty source too, so owner indices follow the Add calls.
    ++sourceIndex;
    return added;
}
