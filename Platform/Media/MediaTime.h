#pragma once
#include <cstdint>

// A rational media time: value / timescale seconds. Arithmetic stays exact while the numbers fit;
// comparisons never round.
struct MediaTime
{
    enum Flags : uint32_t
    {
        kValid = 1u << 0,
        kHasBeenRounded = 1u << 1,
        kPositiveInfinity = 1u << 2,
        kNegativeInfinity = 1u << 3,
        kIndefinite = 1u << 4,
    };

    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    bool IsValid() const { return (flags & kValid) != 0; }
    bool IsNumeric() const
    {
        return IsValid() && (flags & (kPositiveInfinity | kNegativeInfinity | kIndefinite)) == 0;
    }
};

MediaTime MediaTimeMake(int64_t value, int32_t timescale);
// Rounds to the nearest tick of the timescale (halves away from zero).
MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale);
MediaTime MediaTimeZero();
MediaTime MediaTimeInvalid();
MediaTime MediaTimePositiveInfinity();
MediaTime MediaTimeNegativeInfinity();
double MediaTimeGetSeconds(const MediaTime& time);
// -1, 0 or 1; invalid times sort below every valid one, infinities at the ends.
int32_t MediaTimeCompare(const MediaTime& a, const MediaTime& b);
MediaTime MediaTimeAdd(const MediaTime& a, const MediaTime& b);
MediaTime MediaTimeSubtract(const MediaTime& a, const MediaTime& b);
MediaTime MediaTimeMultiply(const MediaTime& time, int32_t multiplier);
MediaTime MediaTimeMultiplyByFloat64(const MediaTime& time, double multiplier);
// The same time on another timescale, rounded to its nearest tick.
MediaTime MediaTimeConvertScale(const MediaTime& time, int32_t timescale);
// t with its timescale multiplied by n; where that does not fit, t × 1/n; n = 0 gives an infinity by
// the sign of t (invalid for a zero t). Non-numeric times come back unchanged.
MediaTime MediaTimeDividedBy(const MediaTime& time, int32_t divisor);

// time × numerator / denominator, exact while it fits; invalid for a zero denominator.
MediaTime MediaTimeMultiplyByRatio(const MediaTime& time, const MediaTime& numerator, const MediaTime& denominator);

struct MediaTimeRange
{
    MediaTime start;
    MediaTime duration;
};

MediaTimeRange MediaTimeRangeMake(const MediaTime& start, const MediaTime& duration);
