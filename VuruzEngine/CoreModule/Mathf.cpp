/*
 * Scalar maths for the managed Mathf class, made of small functions plus one static value,
 * Epsilon. A class constructor fills Epsilon after making FloatLimits initialise, and
 * Approximately reads it through a getter that triggers that chain. The float-to-int roundings
 * share one saturating conversion, and the interpolation helpers build on the clamps. Colour space
 * conversion and the power of two search are passed on to the engine.
 */
#include "VuruzEngine/CoreModule/Mathf.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
float FloatFromBits(uint32_t bits)
{
    float value;
    // Copying the bytes reinterprets the bits without breaking the aliasing rules, as a pointer
    // cast would.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Float to int as the device converts: towards zero, saturating, NaN to 0 (no undefined behaviour).
int32_t SaturatingToInt(double value)
{
    // NaN has to be caught first, since it fails both range tests below and would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    // The bound is one below the smallest int because the cast drops the fraction: -2147483648.5
    // still fits.
    if (value <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double RoundHalfToEven(float f)
{
    const double d = f;
    double integral;
    const double fraction = std::modf(d, &integral);
    if (fraction == 0.5 || fraction == -0.5)
    {
        if (std::fmod(integral, 2.0) == 0.0)
            return integral;
        return d > 0.0 ? integral + 1.0 : integral - 1.0;
    }
    // NaN takes the second branch and stays NaN.
    return d >= 0.0 ? std::floor(d + 0.5) : std::ceil(d - 0.5);
}

// Each store is fenced on both sides, as the managed volatile writes are.
void FloatLimits_cctor()
{
    FloatLimits_StaticFields* limits = VO2ROD_STATICS(FloatLimits);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    limits->smallestNormal = FloatFromBits(0x00800000u);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    limits->smallestDenormal = FloatFromBits(0x00000001u);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // The device flushes denormals to zero, so the smallest useful tolerance is the smallest normal.
    limits->flushesDenormals = true;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void Mathf_cctor()
{
    ScriptingClass* limitsClass = VO2ROD_CLASS(FloatLimits);
    // Has to run before the limits are read, or Epsilon could be computed from fields not yet
    // filled.
    scripting_runtime_class_init(limitsClass);
    const FloatLimits_StaticFields* limits = VO2ROD_STATICS(FloatLimits);
    // With the flag set as above, Epsilon becomes the smallest normal, 2^-126 or about 1.18e-38.
    VO2ROD_STATICS(VuruzEngine_Mathf)->Epsilon = limits->flushesDenormals ? limits->smallestNormal : limits->smallestDenormal;
}
} // namespace

float Mathf_get_Epsilon()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Mathf));
    return VO2ROD_STATICS(VuruzEngine_Mathf)->Epsilon;
}

float Mathf_Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf_Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf_Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf_Atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
float Mathf_Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
float Mathf_Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
float Mathf_Log(float f, float p) { return static_cast<float>(MathLogBase(f, p)); }
float Mathf_Sqrt(float f) { return std::sqrt(f); }
float Mathf_Abs(float f) { return std::fabs(f); }

int32_t Mathf_Abs(int32_t value)
{
    // Negated in unsigned arithmetic: the most negative value wraps to itself instead of overflowing.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

// A comparison with NaN is false, so the second argument wins: Min(NaN, 1) gives 1 but Min(1, NaN)
// gives NaN. Max behaves alike.
float Mathf_Min(float a, float b) { return a < b ? a : b; }
float Mathf_Max(float a, float b) { return a > b ? a : b; }
int32_t Mathf_Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Mathf_Max(int32_t a, int32_t b) { return a > b ? a : b; }
float Mathf_Ceil(float f) { return std::ceil(f); }
float Mathf_Floor(float f) { return std::floor(f); }
int32_t Mathf_CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }
int32_t Mathf_FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
float Mathf_Round(float f) { return static_cast<float>(RoundHalfToEven(f)); }
int32_t Mathf_RoundToInt(float f) { return SaturatingToInt(RoundHalfToEven(f)); }
// Written as "below zero" so that NaN, which compares false either way, counts as positive.
float Mathf_Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

// Bounds are not reordered: with min 5 and max 1, a value of 3 gives 5 while 7 gives 1. NaN fails
// both tests and is returned.
float Mathf_Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}

int32_t Mathf_Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}

float Mathf_Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

float Mathf_Lerp(float a, float b, float t)
{
    return a + (b - a) * Mathf_Clamp01(t);
}

float Mathf_InverseLerp(float a, float b, float value)
{
    // Equal ends would divide by zero, so they yield 0. Descending ranges work: from 20 to 10, 15
    // gives -5 / -10 = 0.5.
    return a != b ? Mathf_Clamp01((value - a) / (b - a)) : 0.0f;
}

float Mathf_Wrap(float t, float length)
{
    // Floor, unlike truncation, brings negative t into range: -30 with length 360 gives -30 + 360
    // = 330. The clamp catches rounding that lands just outside.
    return Mathf_Clamp(t - Mathf_Floor(t / length) * length, 0.0f, length);
}

float Mathf_LerpDegrees(float a, float b, float t)
{
    // Picks the shorter way round: from 350 to 10 the difference -340 wraps to 20, so t = 1 gives
    // 370. The result is not wrapped again.
    float delta = Mathf_Wrap(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Mathf_Clamp01(t);
}

bool Mathf_Approximately(float a, float b)
{
    const float relative = FloatFromBits(0x358637BDu); // 1e-6
    // The tolerance grows with the larger magnitude, about 0.001 near 1000. Near zero the Epsilon
    // term takes over, so two zeros still pass the strict comparison.
    return Mathf_Abs(b - a) < Mathf_Max(relative * Mathf_Max(Mathf_Abs(a), Mathf_Abs(b)), Mathf_get_Epsilon() * 8.0f);
}

// Moves current towards target like a critically damped spring. The speed lives in velocity, which
// the caller keeps between calls. From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and a
// large maxSpeed, temp is -10, output about 2.63 and velocity about 7.37.
float Mathf_DampTowards(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf_Max(FloatFromBits(0x38D1B717u), smoothTime); // 0.0001
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float quadratic = FloatFromBits(0x3EF5C28Fu); // 0.48
    const float cubic = FloatFromBits(0x3E70A3D7u);     // 0.235
    const float e = 1.0f / (1.0f + x + quadratic * x * x + cubic * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Caps the speed by shortening the gap: with maxSpeed 2 and smoothTime 0.5, a gap of 10 counts
    // as 1.
    const float change = Mathf_Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    float output = reachable + (change + temp) * e;
    // When rising, this holds once output is above target; otherwise, once it is at or below. The
    // real target is compared, not the possibly nearer reachable point.
    if ((target - current > 0.0f) == (output > target))
    {
        // The step passed the target: stop on it instead of springing back.
        output = target;
        velocity = (output - target) / deltaTime;
    }
    else
    {
        velocity = (velocity - omega * temp) * e;
    }
    return output;
}

float Mathf_GammaToLinearSpace(float value)
{
    return Binding::Mathf_GammaToLinearSpace::Call(value);
}

float Mathf_LinearToGammaSpace(float value)
{
    return Binding::Mathf_LinearToGammaSpace::Call(value);
}

int32_t Mathf_NextPowerOfTwo(int32_t value)
{
    return Binding::Mathf_NextPowerOfTwo::Call(value);
}

VO2ROD_CLASS_BEGIN(FloatLimits, VUZ_CORE_MODULE_IMAGE, "", "FloatLimits", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(FloatLimits_StaticFields, smallestNormal, "System.Single", kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(FloatLimits_StaticFields, smallestDenormal, "System.Single", kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(FloatLimits_StaticFields, flushesDenormals, "System.Boolean", kFieldAttrPublic | kFieldAttrStatic);
    // Mathf_cctor depends on this registration to have the limits filled on request.
    builder.ClassConstructor(&FloatLimits_cctor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Mathf, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Mathf", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_Mathf_StaticFields, Epsilon, "System.Single",
                        kFieldAttrPublic | kFieldAttrStatic | kFieldAttrInitOnly);
    builder.ClassConstructor(&Mathf_cctor);
VO2ROD_CLASS_END()
