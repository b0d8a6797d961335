#pragma once
// Cuts curves into cubic pieces, sorts the pieces by time and packs them into a clip's stream.
#include <cstdint>
#include "Runtime/Animation/animcore/Clip.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace animcore
{
// A piece of one curve from time on: ((c0 dt + c1) dt + c2) dt + c3.
struct StreamedClipKey
{
    float time;
    int32_t curveIndex;
    float coeff[4];
};

struct StreamedClipBuilder
{
    dynamic_array<StreamedClipKey> keys;
    int32_t curveCount;

    StreamedClipBuilder() : keys(kMemTempAlloc), curveCount(0) {}
};

StreamedClipBuilder* CreateStreamedClipBuilder(int32_t curveCount, uint32_t expectedKeyCount);
void DestroyStreamedClipBuilder(StreamedClipBuilder* builder);

// A curve of at least one key: a constant piece from the lowest finite time (unless the first key
// is already there), one piece per segment, and a constant piece from the last key on.
void AddFloatCurve(StreamedClipBuilder& builder, int32_t curveIndex, AnimationCurve& curve);
void AddVector3Curve(StreamedClipBuilder& builder, int32_t firstCurveIndex, AnimationCurveVec3& curve);
void AddQuaternionCurve(StreamedClipBuilder& builder, int32_t firstCurveIndex, AnimationCurveQuat& curve);
// A step curve: value i from time i on (the first from the lowest finite time).
void AddConstantKeys(StreamedClipBuilder& builder, int32_t curveIndex, const float* keyTimes, const float* keyValues,
                     uint32_t count);

void BuildStreamedClip(StreamedClipBuilder& builder, StreamedClip& clip, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
