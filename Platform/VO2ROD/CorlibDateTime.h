#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.DateTimeKind
struct System_DateTimeKind
{
    int32_t value__;
};
struct System_DateTimeKind_StaticFields
{
    int32_t Unspecified;
    int32_t Utc;
    int32_t Local;
};
VO2ROD_DECLARE_CLASS(System_DateTimeKind);

enum ManagedDateTimeKind : int32_t
{
    kDateTimeKindUnspecified = 0,
    kDateTimeKindUtc = 1,
    kDateTimeKindLocal = 2,
};

// System.DateTime: one 64-bit word, the tick count (100-nanosecond units since 0001-01-01 00:00:00)
// in the low 62 bits and the kind in the top two.
struct System_DateTime
{
    uint64_t _dateData;
};
VO2ROD_DECLARE_CLASS(System_DateTime);

constexpr int64_t kDateTimeTicksPerSecond = 10000000;
constexpr int64_t kDateTimeMaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999
constexpr int64_t kDateTimeUnixEpochTicks = 621355968000000000; // 1970-01-01 00:00:00
constexpr int kDateTimeKindShift = 62;

// ArgumentOutOfRangeException for ticks outside 0 to the maximum; ArgumentException for a kind that
// is not one of the three.
void DateTime_ctor_ticks(System_DateTime* self, int64_t ticks);
void DateTime_ctor_ticks_kind(System_DateTime* self, int64_t ticks, int32_t kind);
// ArgumentOutOfRangeException for a date or time of day that does not exist.
void DateTime_ctor_parts(System_DateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour,
                         int32_t minute, int32_t second, int32_t kind);
int64_t DateTime_get_Ticks(System_DateTime* self);
int32_t DateTime_get_Kind(System_DateTime* self);
// The system clock, kind Utc; a test may set a source of UTC ticks instead (null restores the clock).
System_DateTime DateTime_get_UtcNow();
typedef int64_t (*DateTimeUtcTicksSource)();
void DateTime_SetUtcTicksSource(DateTimeUtcTicksSource source);
// The system clock moved into the C library's local time zone, kind Local.
System_DateTime DateTime_get_Now();
// The local time of a UTC tick count by the C library's time zone rules, kept within the range.
System_DateTime DateTime_LocalFromUtcTicks(int64_t utcTicks);
