#pragma once
// Sampling a Clip at a time. Forward playback keeps a per-clip cache: how far into the stream it has
// read, and the current cubic piece of every streamed curve, so each stream frame is read once.
#include <cstdint>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/Clip.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

namespace animcore
{
// The curve's current piece: its start time, then a, b, c, d.
struct StreamedCacheEntry
{
    float time;
    float coeff[4];
};

struct ClipMemory
{
    StreamedCacheEntry* m_Cache;
    uint32_t m_StreamedCount;
    float m_LastTime;
    uint32_t m_Cursor; // byte offset of the first frame not yet read
    int32_t m_ConstantCount;
    // A sample copied from elsewhere skipped this cache's read up to m_PendingTime: it is read
    // before the next sample, so the cache goes through the same times as if it had sampled.
    float m_PendingTime;
    uint8_t m_Pending;
    // A NaN time reads nothing and leaves the cursor where it was: until the cursor starts over,
    // the pieces may still be those of an earlier, later time.
    uint8_t m_ReadSinceNaN;
};

struct ClipOutput
{
    float* m_Values;
};

ClipMemory* CreateClipMemory(const Clip& clip, memory::RuntimeBaseAllocator& allocator);
// For a caller that needs only the first totalCurveCount curves: the constants past it are not output.
ClipMemory* CreateClipMemoryForCurveCount(const Clip& clip, int32_t totalCurveCount,
                                          memory::RuntimeBaseAllocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::RuntimeBaseAllocator& allocator);

ClipOutput* CreateClipOutput(const Clip& clip, memory::RuntimeBaseAllocator& allocator);
ClipOutput* CreateClipOutputForCurveCount(uint32_t count, memory::RuntimeBaseAllocator& allocator);
void ClearClipOutput(ClipOutput& output, uint32_t count);
void DestroyClipOutput(ClipOutput* output, memory::RuntimeBaseAllocator& allocator);

// Streamed values, then dense, then the memory's constants, from the start of the output.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
void SampleStreamedClip(const StreamedClip& clip, float time, ClipMemory& memory, float* output);
void SampleDenseClip(const DenseClip& clip, float time, float* output);
// Whether the cache's pieces after a read up to any time from firstTime on depend on that time
// only: the first frame is whole and holds a piece of every curve, so it overwrites whatever an
// earlier read left. Then equal times sample equal values whatever each cache read before.
bool IsStreamedReadTimeOnly(const StreamedClip& clip, float& firstTime);
// Whether the memory's next sample at a time from firstTime on gives what any other memory of
// the clip gives there (see IsStreamedReadTimeOnly).
bool IsStreamedMemoryTimeOnly(const ClipMemory& memory);
// The memory's cache reads up to time before its next sample, as if it had sampled there.
void DeferStreamedRead(ClipMemory& memory, float time);

// An empty Clip for a builder: every count 0, every pointer null.
Clip* CreateClip(memory::RuntimeBaseAllocator& allocator);
void DestroyClip(Clip* clip, memory::RuntimeBaseAllocator& allocator);
// Count zeroed floats (alignment 4), null for 0.
void CreateFloatBlobArray(uint32_t& count, OffsetPtr<float>& data, uint32_t newCount,
                          memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
