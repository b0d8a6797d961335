#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Mathf: the single-precision scalar helpers of the scripting API. Transcendental functions
// go through double precision and round to float once, so results match the engine bit for bit.

struct VuruzEngine_Mathf
{
    ScriptingObject header;
};
struct VuruzEngine_Mathf_StaticFields
{
    // The smallest tolerance of the maths types: the smallest normal float where denormals flush.
    float Epsilon;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Mathf);

// The platform's float limits, read once by Mathf's class constructor.
struct FloatLimits
{
    ScriptingObject header;
};
struct FloatLimits_StaticFields
{
    volatile float smallestNormal;
    volatile float smallestDenormal;
    volatile bool flushesDenormals;
};
VO2ROD_DECLARE_CLASS(FloatLimits);

// Reads the static field; runs the class constructor first, so the managed runtime must be running.
float Mathf_get_Epsilon();

float Mathf_Sin(float f);
float Mathf_Cos(float f);
float Mathf_Acos(float f);
float Mathf_Atan2(float y, float x);
float Mathf_Pow(float f, float p);
float Mathf_Log(float f);
float Mathf_Log(float f, float p);
float Mathf_Sqrt(float f);
float Mathf_Abs(float f);
// The most negative integer comes back unchanged.
int32_t Mathf_Abs(int32_t value);
float Mathf_Min(float a, float b);
float Mathf_Max(float a, float b);
int32_t Mathf_Min(int32_t a, int32_t b);
int32_t Mathf_Max(int32_t a, int32_t b);
float Mathf_Ceil(float f);
float Mathf_Floor(float f);
// Saturate at the int range; NaN gives 0.
int32_t Mathf_CeilToInt(float f);
int32_t Mathf_FloorToInt(float f);
// Halves round to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
float Mathf_Round(float f);
int32_t Mathf_RoundToInt(float f);
// 1 for 0, -0 and NaN.
float Mathf_Sign(float f);
float Mathf_Clamp(float value, float min, float max);
int32_t Mathf_Clamp(int32_t value, int32_t min, int32_t max);
float Mathf_Clamp01(float value);
float Mathf_Lerp(float a, float b, float t);
float Mathf_InverseLerp(float a, float b, float value);
// t wrapped into [0, length].
float Mathf_Wrap(float t, float length);
// Interpolates along the shorter way round; the result is not wrapped into [0, 360).
float Mathf_LerpDegrees(float a, float b, float t);
// Relative tolerance 1e-6, absolute floor 8 * Epsilon (reads Epsilon: needs the runtime).
bool Mathf_Approximately(float a, float b);
// The critically damped spring; never overshoots the target it is given.
float Mathf_DampTowards(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime);

// Through the engine's internal calls.
float Mathf_GammaToLinearSpace(float value);
float Mathf_LinearToGammaSpace(float value);
int32_t Mathf_NextPowerOfTwo(int32_t value);
