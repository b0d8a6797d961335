/*
 * Turns animation curves into a table of floats with one row per frame and one column per curve
 * component. InitDenseClip has to run first: it fixes the frame count and allocates the zeroed
 * table, and the sampling functions then fill their columns row by row at the times FrameTime
 * gives. Without a table they return before evaluating the curve.
 */
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include <cstring>

namespace animcore
{
namespace
{
// Truncation of x + 0.99999994 for x >= 0. The sum is taken in double: in float it rounds up to the
// next whole number for x above 16, and a clip of exactly 1 s at 30 Hz would get 32 frames.
int32_t CeilNonNegative(float x)
{
    // The negated test also catches NaN, which becomes 0. Negative values truncate toward zero, so
    // -0.5 gives 0.
    if (!(x >= 0.0f))
        return static_cast<int32_t>(x > -2147483520.0f ? x : 0.0f);
    const double sum = static_cast<double>(x) + 0.99999994;
    // The cap leaves room for the + 1 that InitDenseClip adds.
    return sum < 2147483520.0 ? static_cast<int32_t>(sum) : 2147483520;
}

float FrameTime(const DenseClip& clip, int32_t frame)
{
    return clip.m_BeginTime + static_cast<float>(frame) / clip.m_SampleRate;
}

float* FrameRow(DenseClip& clip, int32_t frame)
{
    return clip.m_SampleArray.Get() + static_cast<size_t>(frame) * clip.m_CurveCount;
}
} // namespace

void InitDenseClip(DenseClip& clip, uint32_t curveCount, memory::RuntimeBaseAllocator& allocator, float beginTime,
                   float stopTime, float sampleRate)
{
    // Both ends are sampled: 1 s at 30 Hz has 30 intervals and so 31 frames.
    const int32_t frames = CeilNonNegative((stopTime - beginTime) * sampleRate) + 1;
    clip.m_FrameCount = frames > 2 ? frames : 2;
    clip.m_CurveCount = curveCount;
    clip.m_SampleRate = sampleRate;
    clip.m_BeginTime = beginTime;
    // Cleared before the early returns, so an empty or failed setup leaves a null table of size 0.
    clip.m_SampleArraySize = 0;
    clip.m_SampleArray.Set(nullptr);
    // Taken in 64 bits, so a product too large for the 32-bit m_SampleArraySize is noticed instead
    // of wrapping.
    const uint64_t count = static_cast<uint64_t>(clip.m_FrameCount) * curveCount;
    if (count == 0 || count > UINT32_MAX)
        return;
    float* samples = static_cast<float*>(allocator.Allocate(static_cast<size_t>(count) * sizeof(float), 4));
    if (samples == nullptr)
        return;
    std::memset(samples, 0, static_cast<size_t>(count) * sizeof(float));
    clip.m_SampleArray.Set(samples);
    clip.m_SampleArraySize = static_cast<uint32_t>(count);
}

void SampleFloatCurve(DenseClip& clip, uint32_t column, AnimationCurve& curve)
{
    if (clip.m_SampleArray.IsNull())
        return;
    for (int32_t f = 0; f < clip.m_FrameCount; ++f)
        FrameRow(clip, f)[column] = curve.Evaluate(FrameTime(clip, f));
}

void SampleVector3Curve(DenseClip& clip, uint32_t firstColumn, AnimationCurveVec3& curve)
{
    if (clip.m_SampleArray.IsNull())
        return;
    for (int32_t f = 0; f < clip.m_FrameCount; ++f)
    {
        const Vector3f v = curve.Evaluate(FrameTime(clip, f));
        float* row = FrameRow(clip, f) + firstColumn;
        row[0] = v.x;
        row[1] = v.y;
        row[2] = v.z;
    }
}

void SampleQuaternionCurve(DenseClip& clip, uint32_t firstColumn, AnimationCurveQuat& curve)
{
    if (clip.m_SampleArray.IsNull())
        return;
    for (int32_t f = 0; f < clip.m_FrameCount; ++f)
    {
        const Quaternionf q = curve.Evaluate(FrameTime(clip, f));
        float* row = FrameRow(clip, f) + firstColumn;
        row[0] = q.x;
        row[1] = q.y;
        row[2] = q.z;
        row[3] = q.w;
    }
}
} // namespace animcore
