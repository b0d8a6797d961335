#pragma once
#include <cstdint>

// One block of an index range split for a parallel loop.
struct BlockRange
{
    uint64_t startIndex;
    uint64_t rangeSize;
    uint64_t rangesTotal;
};

enum
{
    // No parallel loop is split further than this.
    kMaxJobsPerParallelLoop = 16,
};

// 1 without workers; else min(ceil(count / minPerJob), 2 x workers + 2, 16).
int32_t CalculateJobCountWithMinIndicesPerJob(int32_t count, int32_t minIndicesPerJob);
// The same, further limited to the worker count and raised to at least 1.
int32_t CalculateJobCountForWorkers(int32_t count, int32_t minIndicesPerJob);

// `ranges` must hold as many entries as the job count; answers the ranges filled (0 for count 0).
int32_t ConfigureBlockRanges(BlockRange* ranges, int32_t count, int32_t minIndicesPerJob);
int32_t ConfigureBlockRangesForJobCount(BlockRange* ranges, int32_t count, int32_t jobCount);

// For jobs that each wrote a variable number of outputs into their own block: closing the gaps moves
// PopLastBlockRangeElement of a later block into an earlier block's free slots; the end is then
// GetCompactedBlockRangeEnd.
int32_t GetCompactedBlockRangeEnd(const BlockRange* ranges, int32_t rangeCount);
// Index of the element taken from the last non-empty range after range k, or -1.
int32_t PopLastBlockRangeElement(BlockRange* ranges, int32_t rangeCount, int32_t k);
