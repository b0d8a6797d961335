/*
 * Does rational arithmetic on value / timescale pairs. Results that may outgrow the fields are
 * formed in 128 bits and brought back by FromWide, which flags any precision it gives up; steps
 * that go through double or change the scale set that flag themselves. Infinite, indefinite and
 * invalid times live in the flags, and IsNumeric decides whether the numbers count.
 */
#include "Platform/Media/MediaTime.h"
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Holds the product of a 64-bit value and a 32-bit timescale without overflow.
typedef __int128 Wide;

// Euclid's algorithm on the magnitudes: 600 and 90 leave 60, then 30, then 0, giving 30. With one
// argument zero it returns the other's magnitude, and 0 for two zeros.
int64_t Gcd(int64_t a, int64_t b)
{
    a = std::llabs(a);
    b = std::llabs(b);
    while (b != 0)
    {
        const int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

bool FitsInt64(Wide v)
{
    return v >= Wide(std::numeric_limits<int64_t>::min()) && v <= Wide(std::numeric_limits<int64_t>::max());
}

// value / scale reduced until the scale fits 32 bits; exact unless the scale itself has to give.
MediaTime FromWide(Wide value, Wide scale)
{
    // A valid timescale is positive, so the sign moves to the value.
    if (scale < 0)
    {
        value = -value;
        scale = -scale;
    }
    bool rounded = false;
    // Reduced only when something does not fit: 300/600 stays as it is instead of becoming 1/2, so
    // callers keep their timescale where possible.
    if (scale > std::numeric_limits<int32_t>::max() || !FitsInt64(value))
    {
        Wide a = value < 0 ? -value : value;
        Wide b = scale;
        while (b != 0)
        {
            const Wide r = a % b;
            a = b;
            b = r;
        }
        if (a > 1)
        {
            value /= a;
            scale /= a;
        }
    }
    while (scale > std::numeric_limits<int32_t>::max() || !FitsInt64(value))
    {
        // Halving both keeps the ratio within one tick; the flag says so.
        value = value / 2;
        // 7/6000000000 has no common factor, so it becomes 3/3000000000 and then 1/1500000000,
        // which fits. A value too large for its scale drives the scale to 0 first, and the result
        // is invalid.
        scale = scale / 2;
        rounded = true;
        if (scale == 0)
            return MediaTimeInvalid();
    }
    MediaTime t = MediaTimeMake(int64_t(value), int32_t(scale));
    if (rounded)
        t.flags |= MediaTime::kHasBeenRounded;
    return t;
}
} // namespace

MediaTime MediaTimeMake(int64_t value, int32_t timescale)
{
    MediaTime t;
    t.value = value;
    t.timescale = timescale;
    // A zero or negative timescale yields an invalid time, though the numbers are still stored.
    t.flags = timescale > 0 ? uint32_t(MediaTime::kValid) : 0u;
    return t;
}

MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (std::isnan(seconds) || timescale <= 0)
        return MediaTimeInvalid();
    // Infinities, like NaN above, must be dealt with before the cast to int64_t, which is
    // undefined for them.
    if (std::isinf(seconds))
        return seconds > 0 ? MediaTimePositiveInfinity() : MediaTimeNegativeInfinity();
    const double ticks = std::round(seconds * timescale);
    MediaTime t = MediaTimeMake(int64_t(ticks), timescale);
    // 0.3334 s at 600 is about 200.04 ticks: the value becomes 200 and the flag is set.
    if (ticks != seconds * timescale)
        t.flags |= MediaTime::kHasBeenRounded;
    return t;
}

MediaTime MediaTimeZero() { return MediaTimeMake(0, 1); }
MediaTime MediaTimeInvalid() { return MediaTime(); }

MediaTime MediaTimePositiveInfinity()
{
    // Built on 0/1 so that kValid is set: an infinity passes IsValid but fails IsNumeric.
    MediaTime t = MediaTimeMake(0, 1);
    t.flags |= MediaTime::kPositiveInfinity;
    return t;
}

MediaTime MediaTimeNegativeInfinity()
{
    MediaTime t = MediaTimeMake(0, 1);
    t.flags |= MediaTime::kNegativeInfinity;
    return t;
}

double MediaTimeGetSeconds(const MediaTime& time)
{
    if (!time.IsValid())
        return std::numeric_limits<double>::quiet_NaN();
    if (time.flags & MediaTime::kPositiveInfinity)
        return std::numeric_limits<double>::infinity();
    if (time.flags & MediaTime::kNegativeInfinity)
        return -std::numeric_limits<double>::infinity();
    if (time.flags & MediaTime::kIndefinite)
        return std::numeric_limits<double>::quiet_NaN();
    return double(time.value) / double(time.timescale);
}

int32_t MediaTimeCompare(const MediaTime& a, const MediaTime& b)
{
    // Sorts by kind before any numbers are compared: invalid, negative infinity, numeric, positive
    // infinity, then indefinite at the very top.
    auto rank = [](const MediaTime& t) {
        if (!t.IsValid())
            return 0;
        if (t.flags & MediaTime::kNegativeInfinity)
            return 1;
        if (t.flags & MediaTime::kPositiveInfinity)
            return 3;
        if (t.flags & MediaTime::kIndefinite)
            return 4;
        return 2;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Two times of the same non-numeric kind are equal whatever their value fields hold.
    if (ra != 2)
        return 0;
    // Cross-multiplying avoids division: 1/3 against 333/1000 compares 1000 with 999, so the first
    // is greater. It relies on both timescales being positive, or the order would flip.
    const Wide l = Wide(a.value) * b.timescale;
    const Wide r = Wide(b.value) * a.timescale;
    return l < r ? -1 : (l > r ? 1 : 0);
}

MediaTime MediaTimeAdd(const MediaTime& a, const MediaTime& b)
{
    // A non-numeric operand is the result; when both are, the left one wins.
    if (!a.IsNumeric() || !b.IsNumeric())
        return !a.IsNumeric() ? a : b;
    if (a.timescale == b.timescale)
    {
        // Equal timescales add directly and keep the scale. A sum beyond 64 bits falls through to
        // FromWide, which trades precision for range.
        const Wide v = Wide(a.value) + b.value;
        if (FitsInt64(v))
            return MediaTimeMake(int64_t(v), a.timescale);
    }
    // Uses the least common multiple as the scale: for 1/600 + 1/90, g is 30, the scale is 20 * 90
    // = 1800 and the value 3 + 20 = 23.
    const int64_t g = Gcd(a.timescale, b.timescale);
    const Wide scale = Wide(a.timescale / g) * b.timescale;
    return FromWide(Wide(a.value) * (b.timescale / g) + Wide(b.value) * (a.timescale / g), scale);
}

MediaTime MediaTimeSubtract(const MediaTime& a, const MediaTime& b)
{
    MediaTime negated = b;
    negated.value = -b.value;
    return MediaTimeAdd(a, negated);
}

MediaTime MediaTimeMultiply(const MediaTime& time, int32_t multiplier)
{
    if (!time.IsNumeric())
        return time;
    return FromWide(Wide(time.value) * multiplier, time.timescale);
}

MediaTime MediaTimeMultiplyByFloat64(const MediaTime& time, double multiplier)
{
    if (!time.IsNumeric())
        return time;
    // The timescale stays and the value takes the rounding: 100/600 times 0.333 is 33.3 ticks,
    // stored as 33 and flagged.
    MediaTime t = MediaTimeMake(int64_t(std::llround(double(time.value) * multiplier)), time.timescale);
    if (double(t.value) != double(time.value) * multiplier)
        t.flags |= MediaTime::kHasBeenRounded;
    return t;
}

MediaTime MediaTimeConvertScale(const MediaTime& time, int32_t timescale)
{
    if (!time.IsNumeric() || timescale <= 0)
        return time;
    const Wide scaled = Wide(time.value) * timescale;
    // Half the divisor is added away from zero because integer division truncates. Taking 5/600 to
    // a timescale of 60 gives (300 + 300) / 600 = 1, and -5/600 gives -1; both are flagged, since
    // 300 is no multiple of 600.
    const Wide half = time.timescale / 2;
    const Wide v = scaled >= 0 ? (scaled + half) / time.timescale : (scaled - half) / time.timescale;
    MediaTime t = MediaTimeMake(int64_t(v), timescale);
    if (scaled % time.timescale != 0)
        t.flags |= MediaTime::kHasBeenRounded;
    return t;
}

MediaTime MediaTimeDividedBy(const MediaTime& time, int32_t divisor)
{
    if (!time.IsNumeric())
        return time;
    // 100/600 divided by 3 becomes 100/1800, exact with the value untouched. A timescale of
    // 1000000000 would become 3000000000, too large for 32 bits, so the value is scaled instead;
    // negative divisors take that path too.
    const int64_t scale = int64_t(divisor) * time.timescale;
    if (scale > 0 && scale <= std::numeric_limits<int32_t>::max())
        return MediaTimeMake(time.value, int32_t(scale));
    if (divisor != 0)
        return MediaTimeMultiplyByFloat64(time, 1.0 / divisor);
    // Only a zero divisor gets here.
    const Wide sign = Wide(time.value) * time.timescale;
    if (sign == 0)
        return MediaTimeInvalid();
    return sign > 0 ? MediaTimePositiveInfinity() : MediaTimeNegativeInfinity();
}

MediaTime MediaTimeMultiplyByRatio(const MediaTime& time, const MediaTime& numerator, const MediaTime& denominator)
{
    if (!time.IsNumeric() || !numerator.IsNumeric() || !denominator.IsNumeric() || denominator.value == 0)
        return MediaTimeInvalid();
    // Cancelling the common factor first keeps the products small. For 10/600 times 4/1 over 6/1,
    // g is 2, n is 2 and d is 3, giving 20/1800. A negative d is fine, as FromWide moves the sign.
    const int64_t g = Gcd(numerator.value, denominator.value);
    const int64_t n = g != 0 ? numerator.value / g : numerator.value;
    const int64_t d = g != 0 ? denominator.value / g : denominator.value;
    return FromWide(Wide(time.value) * n * denominator.timescale, Wide(time.timescale) * numerator.timescale * d);
}

MediaTimeRange MediaTimeRangeMake(const MediaTime& start, const MediaTime& duration)
{
    return MediaTimeRange{start, duration};
}
