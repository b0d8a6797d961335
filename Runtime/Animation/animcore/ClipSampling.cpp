/*
 * Evaluates a clip's curves at one time into a flat float array. Streamed curves go through a
 * ClipMemory: a seek copies the keys of the frames due by then into one cubic per curve, and the
 * sampler evaluates those cubics. A rising time therefore reads only new frames, while a falling
 * one replays the stream from its start. Dense curves are interpolated between evenly spaced
 * frames and constants are copied, so neither needs history. A memory and an output are sized for
 * one clip and must go back to the allocator they came from.
 */
#include "Runtime/Animation/animcore/ClipSampling.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace animcore
{
namespace
{
const float kMinusInfinity = -std::numeric_limits<float>::infinity();
const float kPlusInfinity = std::numeric_limits<float>::infinity();

float WordAsFloat(uint32_t word)
{
    float f;
    std::memcpy(&f, &word, 4);
    return f;
}

// Gives either a complete memory or null: when the cache cannot be allocated, the record already
// obtained is returned first. With no streamed curves the cache stays null and its count 0.
ClipMemory* NewClipMemory(uint32_t streamedCount, int32_t constantCount, memory::RuntimeBaseAllocator& allocator)
{
    ClipMemory* memory = static_cast<ClipMemory*>(allocator.Allocate(sizeof(ClipMemory), 8));
    if (memory == nullptr)
        return nullptr;
    memory->m_Cache = nullptr;
    memory->m_StreamedCount = 0;
    // Lower than any finite time, so the first seek counts as forward playback from word 0.
    memory->m_LastTime = kMinusInfinity;
    memory->m_Cursor = 0;
    memory->m_ConstantCount = constantCount;
    memory->m_PendingTime = 0.0f;
    memory->m_Pending = 0;
    memory->m_ReadSinceNaN = 0;
    if (streamedCount != 0)
    {
        void* cache = allocator.Allocate(static_cast<size_t>(streamedCount) * sizeof(StreamedCacheEntry), 4);
        if (cache == nullptr)
        {
            allocator.Deallocate(memory);
            return nullptr;
        }
        // A zeroed entry evaluates to 0 at any finite time, which is what a curve gives until its
        // first key has been read.
        std::memset(cache, 0, static_cast<size_t>(streamedCount) * sizeof(StreamedCacheEntry));
        memory->m_Cache = static_cast<StreamedCacheEntry*>(cache);
        memory->m_StreamedCount = streamedCount;
    }
    return memory;
}

// Reads the frames up to time into the cache. Reading stops at the end frame, and at a frame that
// would run past the words: a stream that was not checked can still not be read beyond its end.
void SeekStreamedClip(const StreamedClip& clip, float time, ClipMemory& memory)
{
    if (memory.m_Pending != 0)
    {
        // Cleared before the nested call, which would otherwise find it set again and recurse
        // without end.
        memory.m_Pending = 0;
        SeekStreamedClip(clip, memory.m_PendingTime, memory);
    }
    if (time == memory.m_LastTime)
        return;
    if (time < memory.m_LastTime)
    {
        // An entry holds only its latest piece, so an earlier time can be reached only by
        // replaying from the first frame. The entries are not cleared here, which is why
        // IsStreamedReadTimeOnly asks for a first frame that covers every curve.
        memory.m_Cursor = 0;
        memory.m_LastTime = kMinusInfinity;
        memory.m_ReadSinceNaN = 0;
    }
    else if (std::isnan(time))
        memory.m_ReadSinceNaN = 1;
    const uint32_t* words = clip.data.Get();
    const uint32_t wordCount = clip.dataSize;
    // A frame is a time word, a key count word, then five words per key: the curve index and the
    // bits of a, b, c and d.
    uint32_t at = memory.m_Cursor / 4;
    while (at + 2 <= wordCount)
    {
        const float frameTime = WordAsFloat(words[at]);
        // Written as a negation so that a NaN on either side stops the read. The infinity test
        // keeps the end frame unread even when the requested time is itself infinite.
        if (!(frameTime <= time) || frameTime == kPlusInfinity)
            break;
        const uint32_t keyCount = words[at + 1];
        // Divides the words left instead of multiplying the key count, which could wrap in 32
        // bits. With 12 words and at = 0, (12 - 2) / 5 allows 2 keys.
        if (keyCount > (wordCount - at - 2) / 5)
            break;
        const uint32_t* key = words + at + 2;
        for (uint32_t k = 0; k < keyCount; ++k, key += 5)
        {
            const uint32_t curve = key[0];
            // An index outside the cache is skipped, so a bad key cannot write past the entries.
            if (curve >= memory.m_StreamedCount)
                continue;
            StreamedCacheEntry& entry = memory.m_Cache[curve];
            // Frames are applied in stream order, so a later key of the same curve replaces the
            // earlier one and the entry ends as the last piece read.
            entry.time = frameTime;
            std::memcpy(entry.coeff, key + 1, 16);
        }
        // A frame with 2 keys takes 12 words, which moves the byte cursor by 48.
        at += 2 + 5 * keyCount;
    }
    memory.m_Cursor = at * 4;
    // After a NaN time this stores NaN, with which no comparison holds: the next seek neither
    // returns early nor rewinds, but reads on from the cursor.
    memory.m_LastTime = time;
}

inline float EvaluatePiece(const StreamedCacheEntry& e, float time)
{
    // The cubic runs on time since the piece began. With e.time = 1, coefficients 0, 0, 2, 3 and
    // time = 1.5, t is 0.5 and the result 0.5 * 2 + 3 = 4.
    const float t = time - e.time;
    return ((e.coeff[0] * t + e.coeff[1]) * t + e.coeff[2]) * t + e.coeff[3];
}
} // namespace

ClipMemory* CreateClipMemory(const Clip& clip, memory::RuntimeBaseAllocator& allocator)
{
    return NewClipMemory(clip.m_StreamedClip.curveCount, static_cast<int32_t>(clip.m_ConstantClip.curveCount),
                         allocator);
}

ClipMemory* CreateClipMemoryForCurveCount(const Clip& clip, int32_t totalCurveCount,
                                          memory::RuntimeBaseAllocator& allocator)
{
    // Signed 64-bit, so asking for fewer curves than the streamed and dense ones goes negative
    // instead of wrapping. With 4 streamed and 3 dense, a total of 10 leaves 3 constants, and a
    // total of 5 gives -2, taken as 0. Only constants are cut: streamed and dense curves are still
    // written in full.
    const int64_t constants = static_cast<int64_t>(totalCurveCount) - clip.m_StreamedClip.curveCount -
                              clip.m_DenseClip.m_CurveCount;
    // Never more constants than the clip holds: the copy reads them from its data.
    const int64_t available = clip.m_ConstantClip.curveCount;
    const int64_t count = constants < 0 ? 0 : (constants > available ? available : constants);
    return NewClipMemory(clip.m_StreamedClip.curveCount, static_cast<int32_t>(count), allocator);
}

void DestroyClipMemory(ClipMemory* memory, memory::RuntimeBaseAllocator& allocator)
{
    if (memory == nullptr)
        return;
    if (memory->m_Cache != nullptr)
        allocator.Deallocate(memory->m_Cache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutputForCurveCount(uint32_t count, memory::RuntimeBaseAllocator& allocator)
{
    ClipOutput* output = static_cast<ClipOutput*>(allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput)));
    if (output == nullptr)
        return nullptr;
    output->m_Values = nullptr;
    if (count != 0)
    {
        output->m_Values = static_cast<float*>(allocator.Allocate(static_cast<size_t>(count) * sizeof(float), 4));
        if (output->m_Values == nullptr)
        {
            allocator.Deallocate(output);
            return nullptr;
        }
        ClearClipOutput(*output, count);
    }
    return output;
}

ClipOutput* CreateClipOutput(const Clip& clip, memory::RuntimeBaseAllocator& allocator)
{
    return CreateClipOutputForCurveCount(ClipCurveCount(clip), allocator);
}

void ClearClipOutput(ClipOutput& output, uint32_t count)
{
    if (count != 0)
        std::memset(output.m_Values, 0, static_cast<size_t>(count) * sizeof(float));
}

void DestroyClipOutput(ClipOutput* output, memory::RuntimeBaseAllocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SampleStreamedClip(const StreamedClip& clip, float time, ClipMemory& memory, float* output)
{
    SeekStreamedClip(clip, time, memory);
    const StreamedCacheEntry* cache = memory.m_Cache;
    // The smaller count bounds both the entries read and the floats written.
    const uint32_t count = memory.m_StreamedCount < clip.curveCount ? memory.m_StreamedCount : clip.curveCount;
    uint32_t i = 0;
    // Four at a time: the same formula per lane, so the remainder loop gives identical values.
#if defined(__SSE__)
    const __m128 at = _mm_set1_ps(time);
    for (; i + 4 <= count; i += 4)
    {
        const StreamedCacheEntry* e = cache + i;
        // Each entry's time, a, b and c side by side, turned into one register per field.
        __m128 times = _mm_loadu_ps(&e[0].time);
        __m128 a = _mm_loadu_ps(&e[1].time);
        __m128 b = _mm_loadu_ps(&e[2].time);
        __m128 c = _mm_loadu_ps(&e[3].time);
        _MM_TRANSPOSE4_PS(times, a, b, c);
        // d is the fifth float of an entry, outside the four loaded above, so it is gathered
        // separately. _mm_set_ps takes the highest lane first, hence the descending order.
        const __m128 d = _mm_set_ps(e[3].coeff[3], e[2].coeff[3], e[1].coeff[3], e[0].coeff[3]);
        const __m128 t = _mm_sub_ps(at, times);
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(a, t), b), t), c), t), d);
        _mm_storeu_ps(output + i, v);
    }
#else
    for (; i + 4 <= count; i += 4)
    {
        output[i + 0] = EvaluatePiece(cache[i + 0], time);
        output[i + 1] = EvaluatePiece(cache[i + 1], time);
        output[i + 2] = EvaluatePiece(cache[i + 2], time);
        output[i + 3] = EvaluatePiece(cache[i + 3], time);
    }
#endif
    for (; i < count; ++i)
        output[i] = EvaluatePiece(cache[i], time);
}

bool IsStreamedReadTimeOnly(const StreamedClip& clip, float& firstTime)
{
    const uint32_t* words = clip.data.Get();
    const uint32_t wordCount = words != nullptr ? clip.dataSize : 0;
    if (clip.curveCount == 0 || wordCount < 2)
        return false;
    firstTime = WordAsFloat(words[0]);
    const uint32_t keyCount = words[1];
    // Rejects a NaN first time and an end frame in first place. Fewer keys than curves cannot
    // cover them all, so that case ends before any marks are set up.
    if (!(firstTime < kPlusInfinity) || keyCount > (wordCount - 2) / 5 || keyCount < clip.curveCount)
        return false;
    // Every curve once at least among the first frame's keys; the marks of a common clip's curves
    // fit on the stack.
    constexpr uint32_t kStackCurves = 4096;
    uint64_t stackMarks[kStackCurves / 64];
    std::vector<uint64_t> heapMarks;
    uint64_t* marks = stackMarks;
    // One bit per curve, rounded up: 70 curves need (70 + 63) / 64 = 2 words.
    const size_t words64 = (static_cast<size_t>(clip.curveCount) + 63) / 64;
    if (clip.curveCount > kStackCurves)
    {
        heapMarks.resize(words64);
        marks = heapMarks.data();
    }
    std::memset(marks, 0, words64 * sizeof(uint64_t));
    uint32_t covered = 0;
    const uint32_t* key = words + 2;
    for (uint32_t k = 0; k < keyCount; ++k, key += 5)
    {
        const uint32_t curve = key[0];
        const uint64_t bit = static_cast<uint64_t>(1) << (curve % 64);
        // A repeated key finds its bit set and is not counted again, so covered is the number of
        // distinct curves and can be compared with curveCount.
        if (curve < clip.curveCount && (marks[curve / 64] & bit) == 0)
        {
            marks[curve / 64] |= bit;
            ++covered;
        }
    }
    return covered == clip.curveCount;
}

bool IsStreamedMemoryTimeOnly(const ClipMemory& memory)
{
    return memory.m_ReadSinceNaN == 0;
}

void DeferStreamedRead(ClipMemory& memory, float time)
{
    // Only the time is noted here; the next SeekStreamedClip does the reading. One time is held,
    // so a second call before that replaces the first.
    memory.m_PendingTime = time;
    memory.m_Pending = 1;
}

void SampleDenseClip(const DenseClip& clip, float time, float* output)
{
    const uint32_t curves = clip.m_CurveCount;
    const int32_t frames = clip.m_FrameCount;
    const float* samples = clip.m_SampleArray.Get();
    if (frames <= 0 || samples == nullptr ||
        static_cast<uint64_t>(frames) * curves > clip.m_SampleArraySize)
    {
        for (uint32_t j = 0; j < curves; ++j)
            output[j] = 0.0f;
        return;
    }
    // Position in frames: with begin time 0 and 30 samples per second, time 0.05 gives 1.5,
    // halfway between frames 1 and 2.
    const float f = (time - clip.m_BeginTime) * clip.m_SampleRate;
    const int32_t last = frames - 1;
    int32_t a, b;
    float r;
    // Far outside the frames the integer part would not fit: clamp in float first (NaN gives frame 0).
    if (f >= static_cast<float>(last))
    {
        a = b = last;
        r = 0.0f;
    }
    else if (!(f > -1.0f))
    {
        a = b = 0;
        r = 0.0f;
    }
    else
    {
        const int32_t k = static_cast<int32_t>(f);
        r = f - static_cast<float>(k);
        a = k < 0 ? 0 : k;
        b = k + 1 < 0 ? 0 : k + 1;
        if (a > last)
            a = last;
        // Matters for a single frame: with last = 0 and f = -0.5, k + 1 is 1, past the only frame
        // there is.
        if (b > last)
            b = last;
    }
    const float* frameA = samples + static_cast<size_t>(a) * curves;
    const float* frameB = samples + static_cast<size_t>(b) * curves;
    for (uint32_t j = 0; j < curves; ++j)
        output[j] = frameA[j] + r * (frameB[j] - frameA[j]);
}

// Each section starts after the clip's own curve counts: with 4 streamed, 3 dense and 2 constant
// curves they fill 0 to 3, 4 to 6 and 7 to 8. The output must have room for the streamed and dense
// curves plus the memory's constants.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* out = output.m_Values;
    if (clip.m_StreamedClip.curveCount > 0)
    {
        SampleStreamedClip(clip.m_StreamedClip, time, memory, out);
        out += clip.m_StreamedClip.curveCount;
    }
    if (clip.m_DenseClip.m_CurveCount > 0)
    {
        SampleDenseClip(clip.m_DenseClip, time, out);
        out += clip.m_DenseClip.m_CurveCount;
    }
    if (memory.m_ConstantCount > 0)
    {
        const uint32_t count = static_cast<uint32_t>(memory.m_ConstantCount) < clip.m_ConstantClip.curveCount
                                   ? static_cast<uint32_t>(memory.m_ConstantCount)
                                   : clip.m_ConstantClip.curveCount;
        if (count != 0)
            std::memcpy(out, clip.m_ConstantClip.data.Get(), static_cast<size_t>(count) * sizeof(float));
    }
}

Clip* CreateClip(memory::RuntimeBaseAllocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Clip), 8);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(Clip));
    return new (memory) Clip();
}

// The clip must own its three arrays as separate blocks from this allocator. They go first because
// their pointers live inside the clip, and no destructor runs, so an array added to Clip has to be
// freed here too.
void DestroyClip(Clip* clip, memory::RuntimeBaseAllocator& allocator)
{
    if (clip == nullptr)
        return;
    if (float* samples = clip->m_DenseClip.m_SampleArray.Get())
        allocator.Deallocate(samples);
    if (uint32_t* words = clip->m_StreamedClip.data.Get())
        allocator.Deallocate(words);
    if (float* constants = clip->m_ConstantClip.data.Get())
        allocator.Deallocate(constants);
    allocator.Deallocate(clip);
}

void CreateFloatBlobArray(uint32_t& count, OffsetPtr<float>& data, uint32_t newCount,
                          memory::RuntimeBaseAllocator& allocator)
{
    ResizeBlobArray(count, data, newCount, &allocator);
}

// Walks the stream with the frame layout the seek uses, but fails where the seek would stop or
// skip a key. Positions are 64-bit, so the steps cannot wrap.
bool IsClipSampleable(const Clip& clip)
{
    const StreamedClip& streamed = clip.m_StreamedClip;
    const uint32_t* words = streamed.data.Get();
    const uint64_t wordCount = words != nullptr ? streamed.dataSize : 0;
    bool ended = false;
    for (uint64_t at = 0; at < wordCount;)
    {
        if (wordCount - at < 2)
            return false;
        const float frameTime = WordAsFloat(words[at]);
        const uint64_t keyCount = words[at + 1];
        if (keyCount > (wordCount - at - 2) / 5)
            return false;
        for (uint64_t k = 0; k < keyCount; ++k)
            if (words[at + 2 + 5 * k] >= streamed.curveCount)
                return false;
        at += 2 + 5 * keyCount;
        if (frameTime == kPlusInfinity)
        {
            // The end frame has an infinite time and no keys; words after it are not looked at.
            // The shortest stream with one key is thus 7 + 2 = 9 words.
            ended = keyCount == 0;
            break;
        }
    }
    // Sampling reads until the end frame.
    if ((streamed.curveCount != 0 || wordCount != 0) && !ended)
        return false;

    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0)
    {
        if (dense.m_FrameCount <= 0 || dense.m_SampleArray.IsNull() ||
            static_cast<uint64_t>(dense.m_FrameCount) * dense.m_CurveCount > dense.m_SampleArraySize)
            return false;
    }
    const ConstantClip& constant = clip.m_ConstantClip;
    if (constant.curveCount != 0 && constant.data.IsNull())
        return false;
    // The curve indices of the whole clip are 32-bit.
    const uint64_t total = static_cast<uint64_t>(streamed.curveCount) + dense.m_CurveCount + constant.curveCount;
    return total <= UINT32_MAX;
}
} // namespace animcore
