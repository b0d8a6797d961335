#pragma once
#include <cstdint>

// Wall-clock time as 100-nanosecond ticks since 0001-01-01 00:00 UTC, the managed DateTime scale.
const int64_t kTicksPerSecond = 10000000;
const int64_t kUnixEpochTicks = 621355968000000000; // 1970-01-01 in ticks

struct DateTime
{
    int64_t ticks = 0;

    DateTime() = default;
    explicit DateTime(int64_t t) : ticks(t) {}
};

int64_t GetDateTimeUtcTicks();
int64_t UnixSecondsToTicks(int64_t seconds);
