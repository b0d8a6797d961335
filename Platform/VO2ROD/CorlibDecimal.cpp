#include "Platform/VO2ROD/CorlibDecimal.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"

namespace
{
typedef unsigned __int128 Mantissa;

const int kMaxScale = 28;
const int kSingleDigits = 7;
const uint32_t kSignBit = 0x80000000u;

Mantissa MantissaOf(const System_Decimal& value)
{
    return (Mantissa(static_cast<uint32_t>(value.hi)) << 64) | (Mantissa(static_cast<uint32_t>(value.mid)) << 32) |
           static_cast<uint32_t>(value.lo);
}

int ScaleOf(const System_Decimal& value)
{
    return (static_cast<uint32_t>(value.flags) >> 16) & 0xff;
}

System_Decimal Make(Mantissa mantissa, int scale, bool negative)
{
    System_Decimal result;
    result.lo = static_cast<int32_t>(static_cast<uint32_t>(mantissa));
    result.mid = static_cast<int32_t>(static_cast<uint32_t>(mantissa >> 32));
    result.hi = static_cast<int32_t>(static_cast<uint32_t>(mantissa >> 64));
    result.flags = static_cast<int32_t>((static_cast<uint32_t>(scale) << 16) | (negative ? kSignBit : 0u));
    return result;
}

// Ties go to even only in the default rounding mode, which the runtime never changes.
double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

// 10^0 .. 10^60 as doubles: exact up to 10^22, correctly rounded above. A float's seven digits need
// scales down to -22 and up to 51.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                               1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
                               1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
                               1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51,
                               1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59, 1e60};

// A scale's factor: multiplied in for a positive scale, divided out for a negative one.
double ScaleBy(double value, int scale)
{
    return scale >= 0 ? value * kPowersOfTen[scale] : value / kPowersOfTen[-scale];
}

// floor(log10(magnitude)) from the binary exponent, possibly one too low; the caller corrects.
int DecimalExponent(double magnitude)
{
    int binary = 0;
    std::frexp(magnitude, &binary);
    return static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
}
} // namespace

System_Decimal Decimal_op_Explicit_FromSingle(float value)
{
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!std::isfinite(magnitude) || magnitude >= 7.9228162514264338e28)
        RaiseCorlibException("System", "OverflowException", "Value was either too large or too small for a Decimal.");
    if (magnitude == 0.0)
        return Make(0, 0, false);
    // Scale so the seven kept digits sit before the point.
    int scale = kSingleDigits - 1 - DecimalExponent(magnitude);
    double digits = RoundHalfEven(ScaleBy(magnitude, scale));
    // The estimate may leave one digit too many.
    if (digits >= 1e7)
    {
        --scale;
        digits = RoundHalfEven(ScaleBy(magnitude, scale));
    }
    // Below the smallest step of scale 28 fewer digits are kept, down to none.
    if (scale > kMaxScale)
    {
        scale = kMaxScale;
        digits = RoundHalfEven(ScaleBy(magnitude, scale));
    }
    // Seven digits fit 64 bits; only a large value's trailing zeros need the full width.
    uint64_t kept = static_cast<uint64_t>(digits);
    if (kept == 0)
        return Make(0, 0, value < 0);
    while (scale > 0 && kept % 10 == 0)
    {
        kept /= 10;
        --scale;
    }
    Mantissa mantissa = kept;
    for (; scale < 0; ++scale)
        mantissa *= 10;
    return Make(mantissa, scale, value < 0);
}

double Decimal_op_Explicit_ToDouble(System_Decimal value)
{
    const Mantissa mantissa = MantissaOf(value);
    const int scale = ScaleOf(value);
    const bool negative = (static_cast<uint32_t>(value.flags) & kSignBit) != 0;
    double result;
    // Both operands exact: one correctly rounded division.
    if (mantissa < (Mantissa(1) << 53) && scale <= 22)
        result = ScaleBy(static_cast<double>(static_cast<uint64_t>(mantissa)), -scale);
    else
    {
        char text[64];
        const uint64_t high = static_cast<uint64_t>(mantissa / 10000000000000000000ull);
        const uint64_t low = static_cast<uint64_t>(mantissa % 10000000000000000000ull);
        if (high != 0)
            std::snprintf(text, sizeof(text), "%llu%019llue-%d", static_cast<unsigned long long>(high),
                          static_cast<unsigned long long>(low), scale);
        else
            std::snprintf(text, sizeof(text), "%llue-%d", static_cast<unsigned long long>(low), scale);
        result = std::strtod(text, nullptr);
    }
    return negative ? -result : result;
}

VO2ROD_VALUETYPE_BEGIN(System_Decimal, VO2ROD_CORLIB, "System", "Decimal", kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(flags, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(hi, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(lo, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(mid, "System.Int32", kFieldAttrPrivate);
    const uint32_t conversion = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("op_Explicit", Decimal_op_Explicit_FromSingle, "System.Decimal", "System.Single", conversion);
    VO2ROD_METHOD("op_Explicit", Decimal_op_Explicit_ToDouble, "System.Double", "System.Decimal", conversion);
VO2ROD_CLASS_END()
