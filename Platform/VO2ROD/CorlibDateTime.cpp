/*
 * Builds, reads and registers the managed DateTime value and its kind enum. The constructors check
 * their input, reduce it to a tick count and a kind, and hand both to Make, which packs them into
 * one word; the getters mask or shift that word apart again. UtcNow takes its ticks from the
 * installed source or the system clock, and Now passes those ticks through the local time
 * conversion. Constructors raise on out-of-range input, while the clock paths clamp instead. The
 * blocks at the end describe the fields and methods to the runtime.
 */
#include "Platform/VO2ROD/CorlibDateTime.h"
#include <ctime>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

static_assert(sizeof(System_DateTime) == 8, "a DateTime is one 64-bit word");

namespace
{
// The low 62 bits. The largest tick count, about 3.16e18, is below 2^62 (about 4.61e18), so a
// checked tick count cannot reach the kind bits.
constexpr uint64_t kTicksMask = (uint64_t(1) << kDateTimeKindShift) - 1;
constexpr int64_t kTicksPerDay = 86400 * kDateTimeTicksPerSecond;

// The exception is created with its message only, so the parameter name has to be stored before
// the raise, which does not return. The cast relies on ArgumentOutOfRangeException deriving from
// ArgumentException, where the name field lives.
[[noreturn]] void RaiseOutOfRange(const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentOutOfRangeException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must already be 1 to 12, because it indexes the table directly.
int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the date, which the caller has checked.
int64_t DaysSinceYearOne(int32_t year, int32_t month, int32_t day)
{
    const int64_t y = year - 1;
    // Counts 365 days for each full year before this one, plus their leap days. For 1970-01-01, y
    // is 1969: 718685 + 492 - 19 + 4 = 719162 days, which times the ticks per day gives
    // kDateTimeUnixEpochTicks.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int32_t m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

// Does no checking: a negative tick count would set the top bits and corrupt the kind, so callers
// check or clamp first.
System_DateTime Make(int64_t ticks, int32_t kind)
{
    System_DateTime value;
    value._dateData = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << kDateTimeKindShift);
    return value;
}

int64_t ClampTicks(int64_t ticks)
{
    return ticks < 0 ? 0 : (ticks > kDateTimeMaxTicks ? kDateTimeMaxTicks : ticks);
}

void DateTimeKind_cctor()
{
    System_DateTimeKind_StaticFields* statics = VO2ROD_STATICS(System_DateTimeKind);
    statics->Unspecified = kDateTimeKindUnspecified;
    statics->Utc = kDateTimeKindUtc;
    statics->Local = kDateTimeKindLocal;
}
} // namespace

void DateTime_ctor_ticks(System_DateTime* self, int64_t ticks)
{
    DateTime_ctor_ticks_kind(self, ticks, kDateTimeKindUnspecified);
}

void DateTime_ctor_ticks_kind(System_DateTime* self, int64_t ticks, int32_t kind)
{
    if (ticks < 0 || ticks > kDateTimeMaxTicks)
        RaiseOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind < kDateTimeKindUnspecified || kind > kDateTimeKindLocal)
        RaiseCorlibException("System", "ArgumentException", "Invalid DateTimeKind value.");
    *self = Make(ticks, kind);
}

void DateTime_ctor_parts(System_DateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour,
                         int32_t minute, int32_t second, int32_t kind)
{
    // The order matters: DaysInMonth runs last, once the year and month are known to be in range.
    // A failure in any of the three is reported under the parameter name "day".
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        RaiseOutOfRange("day", "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        RaiseOutOfRange("second", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    // At most 86399, since 60 is rejected as a second; the date part therefore stays within its
    // own day.
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
    DateTime_ctor_ticks_kind(self, DaysSinceYearOne(year, month, day) * kTicksPerDay + seconds * kDateTimeTicksPerSecond,
                             kind);
}

int64_t DateTime_get_Ticks(System_DateTime* self)
{
    return static_cast<int64_t>(self->_dateData & kTicksMask);
}

int32_t DateTime_get_Kind(System_DateTime* self)
{
    // The shift leaves 0 to 3; both 2 and 3 read back as Local.
    switch (self->_dateData >> kDateTimeKindShift)
    {
    case 0:
        return kDateTimeKindUnspecified;
    case 1:
        return kDateTimeKindUtc;
    default:
        return kDateTimeKindLocal; // the class library marks ambiguous local hours with the fourth value
    }
}

namespace
{
DateTimeUtcTicksSource s_UtcTicksSource = nullptr;
}

void DateTime_SetUtcTicksSource(DateTimeUtcTicksSource source)
{
    s_UtcTicksSource = source;
}

System_DateTime DateTime_get_UtcNow()
{
    // An installed source replaces the clock here, and so for DateTime_get_Now too. Its result is
    // clamped, not rejected, so a negative count becomes 0001-01-01.
    if (s_UtcTicksSource != nullptr)
        return Make(ClampTicks(s_UtcTicksSource()), kDateTimeKindUtc);
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // A tick is 100 ns, so the division drops the last two digits of the nanoseconds: 1999 ns
    // gives 19 ticks.
    const int64_t ticks = kDateTimeUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * kDateTimeTicksPerSecond +
                          now.tv_nsec / 100;
    return Make(ClampTicks(ticks), kDateTimeKindUtc);
}

System_DateTime DateTime_get_Now()
{
    System_DateTime utc = DateTime_get_UtcNow();
    return DateTime_LocalFromUtcTicks(DateTime_get_Ticks(&utc));
}

// Uses the offset in force at that instant, not the present one, so summer and winter times can
// shift by different amounts.
System_DateTime DateTime_LocalFromUtcTicks(int64_t utcTicks)
{
    // Whole seconds since 1970, rounded down so that times before it find their own offset.
    int64_t sinceEpoch = utcTicks - kDateTimeUnixEpochTicks;
    int64_t seconds = sinceEpoch / kDateTimeTicksPerSecond;
    // Division truncates toward zero: one tick before 1970 gives 0 with remainder -1, and the step
    // down makes it second -1.
    if (sinceEpoch % kDateTimeTicksPerSecond < 0)
        --seconds;
    const time_t t = static_cast<time_t>(seconds);
    tm local = {};
    // Stays zero if localtime_r fails; the result then carries the UTC ticks, still marked Local.
    int64_t offsetSeconds = 0;
    if (localtime_r(&t, &local) != nullptr)
        offsetSeconds = local.tm_gmtoff;
    return Make(ClampTicks(utcTicks + offsetSeconds * kDateTimeTicksPerSecond), kDateTimeKindLocal);
}

VO2ROD_ENUM_BEGIN(System_DateTimeKind, VO2ROD_CORLIB, "System", "DateTimeKind", kTypeAttrPublic | kTypeAttrSerializable)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(System_DateTimeKind_StaticFields, Unspecified, "System.DateTimeKind",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(System_DateTimeKind_StaticFields, Utc, "System.DateTimeKind", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(System_DateTimeKind_StaticFields, Local, "System.DateTimeKind",
                        kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&DateTimeKind_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(System_DateTime, VO2ROD_CORLIB, "System", "DateTime", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(_dateData, "System.UInt64", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t getter = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t staticGetter = getter | kMethodAttrStatic;
    // The three constructors share one name and differ only in their parameter lists, so those
    // strings must match the C++ signatures after self.
    VO2ROD_METHOD(".ctor", DateTime_ctor_ticks, "System.Void", "System.Int64", ctor);
    VO2ROD_METHOD(".ctor", DateTime_ctor_ticks_kind, "System.Void", "System.Int64,System.DateTimeKind", ctor);
    VO2ROD_METHOD(".ctor", DateTime_ctor_parts, "System.Void",
                  "System.Int32,System.Int32,System.Int32,System.Int32,System.Int32,System.Int32,System.DateTimeKind",
                  ctor);
    VO2ROD_METHOD("get_Ticks", DateTime_get_Ticks, "System.Int64", "", getter);
    VO2ROD_METHOD("get_Kind", DateTime_get_Kind, "System.DateTimeKind", "", getter);
    VO2ROD_METHOD("get_UtcNow", DateTime_get_UtcNow, "System.DateTime", "", staticGetter);
    VO2ROD_METHOD("get_Now", DateTime_get_Now, "System.DateTime", "", staticGetter);
VO2ROD_CLASS_END()
