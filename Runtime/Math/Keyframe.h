#pragma once
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Bits of KeyframeTpl::weightedMode.
enum KeyframeWeightedMode : int32_t
{
    kKeyframeWeightedNone = 0,
    kKeyframeWeightedIn = 1,
    kKeyframeWeightedOut = 2,
    kKeyframeWeightedBoth = 3,
};

// Weight that turns a weighted Bezier segment back into the plain Hermite cubic.
constexpr float kDefaultKeyframeWeight = 1.0f / 3.0f;

// Every component set to one number: the key defaults are the same for all curve value types.
template <typename T>
inline T CurveValueFill(float f);
template <>
inline float CurveValueFill<float>(float f)
{
    return f;
}
template <>
inline Vector3f CurveValueFill<Vector3f>(float f)
{
    return Vector3f(f, f, f);
}
template <>
inline Quaternionf CurveValueFill<Quaternionf>(float f)
{
    return Quaternionf(f, f, f, f);
}

// Stored type names of keys and curves: only the float instance has a serialized form here.
template <typename T>
struct CurveSerializedNames;
template <>
struct CurveSerializedNames<float>
{
    static const char* Key() { return "Keyframe"; }
    static const char* Curve() { return "AnimationCurve"; }
};

// The field order is also the serialized and managed layout: 28 bytes for float keys.
template <typename T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;
    int32_t weightedMode;
    T inWeight;
    T outWeight;

    KeyframeTpl()
        : time(0.0f), value(CurveValueFill<T>(0.0f)), inSlope(CurveValueFill<T>(0.0f)),
          outSlope(CurveValueFill<T>(0.0f)), weightedMode(kKeyframeWeightedNone),
          inWeight(CurveValueFill<T>(kDefaultKeyframeWeight)), outWeight(CurveValueFill<T>(kDefaultKeyframeWeight))
    {
    }
    KeyframeTpl(float inTime, const T& inValue) : KeyframeTpl()
    {
        time = inTime;
        value = inValue;
    }

    // A template so that instances without stored names still compile. Transfer is defined in
    // AnimationCurveTransfer.h.
    template <typename U = T>
    static const char* GetTypeString()
    {
        return CurveSerializedNames<U>::Key();
    }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    bool operator==(const KeyframeTpl& o) const
    {
        return time == o.time && value == o.value && inSlope == o.inSlope && outSlope == o.outSlope &&
               weightedMode == o.weightedMode && inWeight == o.inWeight && outWeight == o.outWeight;
    }
    bool operator!=(const KeyframeTpl& o) const { return !(*this == o); }
};

typedef KeyframeTpl<float> Keyframe;

static_assert(sizeof(KeyframeTpl<float>) == 28, "float keys are 28 bytes");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 68, "vector keys are 68 bytes");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 88, "rotation keys are 88 bytes");
