#include "Runtime/Animation/Director/ClipSampleSharing.h"
#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

using namespace animcore;

namespace
{
// The batch in progress, 0 outside one; every batch takes a new number, so that entries of an
// earlier one, whose clips may be gone, never match.
std::atomic<uint64_t> s_Batch{0};
std::atomic<uint64_t> s_LastBatch{0};

// Larger clips sample as before: their copies would crowd the thread's memory.
constexpr uint32_t kMaxSharedValues = 4096;
constexpr uint32_t kEntries = 8;

struct Sample
{
    uint64_t batch = 0;
    const Clip* clip = nullptr;
    uint32_t timeBits = 0;
    int32_t constantCount = 0;
};

struct Verdict
{
    uint64_t batch = 0;
    const Clip* clip = nullptr;
    bool timeOnly = false;
    float firstTime = 0.0f;
};

struct Samples
{
    Sample samples[kEntries];
    uint32_t nextSample = 0;
    // The values of sample i from i * stride on: one block that grows for all samples at once, so
    // that steady frames take no heap block whichever samples they fill.
    std::vector<float> values;
    uint32_t stride = 0;
    Verdict verdicts[kEntries];
    uint32_t nextVerdict = 0;
};

thread_local Samples t_Samples;

uint32_t TimeBits(float time)
{
    uint32_t bits;
    std::memcpy(&bits, &time, 4);
    return bits;
}

// The values EvaluateClip writes for the memory: streamed, dense, then the memory's constants.
uint32_t WrittenCount(const Clip& clip, const ClipMemory& memory)
{
    uint32_t count = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
    if (memory.m_ConstantCount > 0)
    {
        const uint32_t constants = static_cast<uint32_t>(memory.m_ConstantCount);
        count += constants < clip.m_ConstantClip.curveCount ? constants : clip.m_ConstantClip.curveCount;
    }
    return count;
}

bool ReadsByTimeOnly(Samples& table, uint64_t batch, const Clip& clip, float time)
{
    Verdict* verdict = nullptr;
    for (Verdict& v : table.verdicts)
        if (v.batch == batch && v.clip == &clip)
            verdict = &v;
    if (verdict == nullptr)
    {
        verdict = &table.verdicts[table.nextVerdict++ % kEntries];
        verdict->batch = batch;
        verdict->clip = &clip;
        verdict->timeOnly = IsStreamedReadTimeOnly(clip.m_StreamedClip, verdict->firstTime);
    }
    return verdict->timeOnly && time >= verdict->firstTime;
}
} // namespace

ClipSampleSharing::ClipSampleSharing() : m_Previous(s_Batch.load(std::memory_order_relaxed))
{
    s_Batch.store(s_LastBatch.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

ClipSampleSharing::~ClipSampleSharing()
{
    s_Batch.store(m_Previous, std::memory_order_relaxed);
}

void ClipSampleSharing::Evaluate(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    const uint32_t count = WrittenCount(clip, memory);
    const float* values = SampleValues(clip, time, memory, output);
    if (values != output.m_Values)
        std::memcpy(output.m_Values, values, static_cast<size_t>(count) * sizeof(float));
}

const float* ClipSampleSharing::SampleValues(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    const uint64_t batch = s_Batch.load(std::memory_order_relaxed);
    const bool streamed = clip.m_StreamedClip.curveCount != 0;
    // A NaN or infinite time, or a cache of another size, samples on its own.
    const uint32_t count = WrittenCount(clip, memory);
    if (batch == 0 || !(time >= -std::numeric_limits<float>::max()) || count == 0 || count > kMaxSharedValues ||
        memory.m_StreamedCount != clip.m_StreamedClip.curveCount || !IsStreamedMemoryTimeOnly(memory))
    {
        EvaluateClip(clip, time, memory, output);
        return output.m_Values;
    }
    Samples& table = t_Samples;
    if (streamed && !ReadsByTimeOnly(table, batch, clip, time))
    {
        EvaluateClip(clip, time, memory, output);
        return output.m_Values;
    }
    const uint32_t bits = TimeBits(time);
    for (uint32_t i = 0; i < kEntries; ++i)
    {
        const Sample& sample = table.samples[i];
        if (sample.batch == batch && sample.clip == &clip && sample.timeBits == bits &&
            sample.constantCount == memory.m_ConstantCount)
        {
            if (streamed)
                DeferStreamedRead(memory, time);
            return table.values.data() + static_cast<size_t>(i) * table.stride;
        }
    }
    EvaluateClip(clip, time, memory, output);
    if (count > table.stride)
    {
        table.stride = count;
        table.values.assign(static_cast<size_t>(kEntries) * count, 0.0f);
        for (Sample& sample : table.samples)
            sample.batch = 0;
    }
    const uint32_t slot = table.nextSample++ % kEntries;
    Sample& sample = table.samples[slot];
    sample.batch = batch;
    sample.clip = &clip;
    sample.timeBits = bits;
    sample.constantCount = memory.m_ConstantCount;
    std::memcpy(table.values.data() + static_cast<size_t>(slot) * table.stride, output.m_Values,
                static_cast<size_t>(count) * sizeof(float));
    return output.m_Values;
}
