/*
 * Splits an index range into blocks for a parallel loop and helps close the gaps when jobs fill
 * their blocks only partly. The job count comes from the range size and the worker count, and is
 * turned into equal blocks with a possibly shorter last one. Once each rangeSize holds the number
 * of outputs written, the last two functions search the blocks from the back.
 */
#include "Runtime/Jobs/BlockRange.h"
#include <algorithm>
#include "Runtime/Jobs/JobSystem.h"

namespace
{
int64_t DivideRoundingUp(int64_t value, int64_t divisor)
{
    // Done in 64 bits, as the sum can exceed 32; 10 by 4 gives 13 / 4 = 3.
    return (value + divisor - 1) / divisor;
}
} // namespace

int32_t CalculateJobCountWithMinIndicesPerJob(int32_t count, int32_t minIndicesPerJob)
{
    const int32_t workers = GetJobQueueWorkerCount();
    if (workers <= 0)
        return 1;
    const int64_t wanted = DivideRoundingUp(count, std::max<int32_t>(minIndicesPerJob, 1));
    // With 4 workers, 1000 indices and a minimum of 64, 16 jobs are wanted and 10 allowed.
    const int64_t limited = std::min<int64_t>(wanted, 2 * static_cast<int64_t>(workers) + 2);
    return static_cast<int32_t>(std::min<int64_t>(limited, kMaxJobsPerParallelLoop));
}

int32_t CalculateJobCountForWorkers(int32_t count, int32_t minIndicesPerJob)
{
    const int32_t jobs =
        std::min(CalculateJobCountWithMinIndicesPerJob(count, minIndicesPerJob), GetJobQueueWorkerCount());
    return std::max(jobs, 1);
}

int32_t ConfigureBlockRanges(BlockRange* ranges, int32_t count, int32_t minIndicesPerJob)
{
    return ConfigureBlockRangesForJobCount(ranges, count,
                                           CalculateJobCountWithMinIndicesPerJob(count, minIndicesPerJob));
}

int32_t ConfigureBlockRangesForJobCount(BlockRange* ranges, int32_t count, int32_t jobCount)
{
    // An empty loop asks for 0 jobs; it gets no range rather than a division by zero.
    if (count <= 0 || jobCount <= 0)
        return 0;
    const int64_t perJob = DivideRoundingUp(count, jobCount);
    // Rounding up can leave fewer blocks than jobs: 5 indices for 4 jobs make 2 per block, so 3
    // blocks of 2, 2 and 1.
    const int32_t rangeCount = static_cast<int32_t>(DivideRoundingUp(count, perJob));
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        ranges[r].startIndex = static_cast<uint64_t>(r * perJob);
        ranges[r].rangeSize = static_cast<uint64_t>(perJob);
        ranges[r].rangesTotal = static_cast<uint64_t>(rangeCount);
    }
    ranges[rangeCount - 1].rangeSize = static_cast<uint64_t>(count - perJob * (rangeCount - 1));
    return rangeCount;
}

int32_t GetCompactedBlockRangeEnd(const BlockRange* ranges, int32_t rangeCount)
{
    for (int32_t r = rangeCount - 1; r >= 0; --r)
    {
        if (ranges[r].rangeSize != 0)
            return static_cast<int32_t>(ranges[r].startIndex + ranges[r].rangeSize);
    }
    return 0;
}

int32_t PopLastBlockRangeElement(BlockRange* ranges, int32_t rangeCount, int32_t k)
{
    for (int32_t r = rangeCount - 1; r > k; --r)
    {
        if (ranges[r].rangeSize != 0)
        {
            // Shrinking first makes start plus size the index of the removed element: start 8 and
            // size 3 give 10. Range k itself is not grown here.
            --ranges[r].rangeSize;
            return static_cast<int32_t>(ranges[r].startIndex + ranges[r].rangeSize);
        }
    }
    return -1;
}
