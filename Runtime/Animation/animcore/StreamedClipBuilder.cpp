/*
 * Pieces from the Add functions gather unsorted in the builder's key list; BuildStreamedClip sorts
 * that list in place and writes it out as frames, a time and a count followed by one entry per
 * piece starting at that time. Vector and quaternion curves are split into scalar curves with
 * consecutive indices. Curves can be added in any order, but before the build, since the stream is
 * a snapshot of the list. The caller keeps the builder, and the stream's memory comes from the
 * allocator it passes in.
 */
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

namespace animcore
{
namespace
{
// The lowest finite float, so a piece starting here sorts ahead of pieces at ordinary times.
const float kLowestTime = -std::numeric_limits<float>::max();

template <class T> struct Components;
template <> struct Components<float>
{
    static constexpr int kCount = 1;
    static float Get(const float& v, int) { return v; }
};
template <> struct Components<Vector3f>
{
    static constexpr int kCount = 3;
    static float Get(const Vector3f& v, int c) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); }
};
template <> struct Components<Quaternionf>
{
    static constexpr int kCount = 4;
    static float Get(const Quaternionf& q, int c) { return c == 0 ? q.x : (c == 1 ? q.y : (c == 2 ? q.z : q.w)); }
};

void AddKey(StreamedClipBuilder& builder, float time, int32_t curveIndex, float c0, float c1, float c2, float c3)
{
    StreamedClipKey key;
    key.time = time;
    key.curveIndex = curveIndex;
    key.coeff[0] = c0;
    key.coeff[1] = c1;
    key.coeff[2] = c2;
    key.coeff[3] = c3;
    builder.keys.push_back(key);
}

// Two float keys at times 0 and 1 give three pieces: a constant one from kLowestTime, the cubic
// from 0 and a constant one from 1. A Vector3f curve with firstCurveIndex 4 gives three such sets,
// for curves 4, 5 and 6. An empty curve adds nothing.
template <class T> void AddCurve(StreamedClipBuilder& builder, int32_t firstCurveIndex, AnimationCurveTpl<T>& curve)
{
    typedef Components<T> Comp;
    const int n = curve.GetKeyCount();
    if (n == 0)
        return;
    const auto& keys = curve.GetKeys();
    for (int c = 0; c < Comp::kCount; ++c)
    {
        const int32_t index = firstCurveIndex + c;
        // A first key already at kLowestTime would otherwise give this curve two pieces with the
        // same start.
        if (keys[0].time != kLowestTime)
            AddKey(builder, kLowestTime, index, 0.0f, 0.0f, 0.0f, Comp::Get(keys[0].value, c));
        for (int i = 0; i + 1 < n; ++i)
        {
            typename AnimationCurveTpl<T>::Cache cache;
            // The cache holds coefficients for the whole value type, so the segment is computed
            // again for each component and one component is picked out.
            curve.CalculateCacheData(cache, i, i + 1, 0.0f);
            AddKey(builder, keys[i].time, index, Comp::Get(cache.coeff[0], c), Comp::Get(cache.coeff[1], c),
                   Comp::Get(cache.coeff[2], c), Comp::Get(cache.coeff[3], c));
        }
        AddKey(builder, keys[n - 1].time, index, 0.0f, 0.0f, 0.0f, Comp::Get(keys[n - 1].value, c));
    }
}

void PutFloat(uint32_t* word, float value)
{
    std::memcpy(word, &value, 4);
}
} // namespace

StreamedClipBuilder* CreateStreamedClipBuilder(int32_t curveCount, uint32_t expectedKeyCount)
{
    StreamedClipBuilder* builder = VZ_NEW(StreamedClipBuilder, kMemTempAlloc)();
    builder->curveCount = curveCount;
    if (expectedKeyCount != 0)
        builder->keys.reserve(expectedKeyCount);
    return builder;
}

void DestroyStreamedClipBuilder(StreamedClipBuilder* builder)
{
    VZ_DELETE(builder, kMemTempAlloc);
}

void AddFloatCurve(StreamedClipBuilder& builder, int32_t curveIndex, AnimationCurve& curve)
{
    AddCurve(builder, curveIndex, curve);
}

void AddVector3Curve(StreamedClipBuilder& builder, int32_t firstCurveIndex, AnimationCurveVec3& curve)
{
    AddCurve(builder, firstCurveIndex, curve);
}

void AddQuaternionCurve(StreamedClipBuilder& builder, int32_t firstCurveIndex, AnimationCurveQuat& curve)
{
    AddCurve(builder, firstCurveIndex, curve);
}

void AddConstantKeys(StreamedClipBuilder& builder, int32_t curveIndex, const float* keyTimes, const float* keyValues,
                     uint32_t count)
{
    // The first time is replaced, so keyTimes[0] is not read. Zero cubic, square and linear terms
    // leave the value as the constant c3.
    for (uint32_t i = 0; i < count; ++i)
        AddKey(builder, i == 0 ? kLowestTime : keyTimes[i], curveIndex, 0.0f, 0.0f, 0.0f, keyValues[i]);
}

void BuildStreamedClip(StreamedClipBuilder& builder, StreamedClip& clip, memory::RuntimeBaseAllocator& allocator)
{
    dynamic_array<StreamedClipKey>& keys = builder.keys;
    // Within one time the entries end up in rising curve order; pieces equal in both time and
    // curve keep the order they were added in.
    std::stable_sort(keys.begin(), keys.end(), [](const StreamedClipKey& a, const StreamedClipKey& b) {
        return a.time < b.time || (a.time == b.time && a.curveIndex < b.curveIndex);
    });
    // The worst case is a frame per key (7 words each) plus the end frame: reserved once.
    dynamic_array<uint32_t> words(kMemDynamicArray);
    words.reserve(7 * keys.size() + 7);
    for (size_t i = 0; i < keys.size();)
    {
        size_t end = i;
        // Only exactly equal times share a frame. Two pieces at the same time take 2 + 2 * 5 = 12
        // words, against 14 as separate frames.
        while (end < keys.size() && keys[end].time == keys[i].time)
            ++end;
        uint32_t header[2];
        PutFloat(&header[0], keys[i].time);
        header[1] = static_cast<uint32_t>(end - i);
        words.push_back(header[0]);
        words.push_back(header[1]);
        for (; i < end; ++i)
        {
            uint32_t entry[5];
            entry[0] = static_cast<uint32_t>(keys[i].curveIndex);
            std::memcpy(entry + 1, keys[i].coeff, 16);
            for (uint32_t w : entry)
                words.push_back(w);
        }
    }
    uint32_t infinity;
    PutFloat(&infinity, std::numeric_limits<float>::infinity());
    // The end frame has an infinite time and no entries, so it lies after any finite time.
    words.push_back(infinity);
    words.push_back(0);

    clip.dataSize = 0;
    clip.data.Set(nullptr);
    clip.curveCount = static_cast<uint32_t>(builder.curveCount);
    void* memory = allocator.Allocate(words.size() * sizeof(uint32_t), 4);
    // On failure the clip stays empty, with a null stream and size 0, though its curve count is
    // already set.
    if (memory == nullptr)
        return;
    std::memset(memory, 0, words.size() * sizeof(uint32_t));
    std::memcpy(memory, words.data(), words.size() * sizeof(uint32_t));
    clip.data.Set(static_cast<uint32_t*>(memory));
    clip.dataSize = static_cast<uint32_t>(words.size());
}
} // namespace animcore
