/*
 * Converts system time and Unix seconds to ticks by scaling and then adding the 1970 offset;
 * second 1 becomes 621355968010000000.
 */
#include "Runtime/Utilities/DateTime.h"
#include <sys/time.h>

int64_t GetDateTimeUtcTicks()
{
    timeval now;
    gettimeofday(&now, nullptr);
    // A microsecond is 10 ticks.
    return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + static_cast<int64_t>(now.tv_usec) * 10 +
           kUnixEpochTicks;
}

int64_t UnixSecondsToTicks(int64_t seconds)
{
    // Unsigned arithmetic: out-of-range inputs wrap instead of overflowing.
    return static_cast<int64_t>(static_cast<uint64_t>(seconds) * static_cast<uint64_t>(kTicksPerSecond) +
                                static_cast<uint64_t>(kUnixEpochTicks));
}
