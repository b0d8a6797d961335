#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"

// The appearance a line or trail renderer shares with the geometry jobs building its strip. The
// jobs hold a reference while they run, so the record outlives a renderer that changes or goes.
// Holders never write a shared record: they write through what Unshare returns.
class LineParameters
{
public:
    explicit LineParameters(MemLabelId label = kMemRenderer);
    LineParameters(const LineParameters&) = delete;
    LineParameters& operator=(const LineParameters&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the record when the last holder lets go.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }
    MemLabelId GetMemoryLabel() const { return m_Label; }

    // A record with the same contents that the caller alone holds: the record itself when it has one
    // holder, else a copy under the same label, and the caller's reference on the old one is dropped.
    // The caller replaces its pointer by the result; the old pointer may be dangling afterwards.
    static LineParameters* Unshare(LineParameters* record);

    void ResetToDefaults();
    // What old data's two widths mean: the larger width as the multiplier when above 1 (else 1) and a
    // curve of two keys from start to end relative to it.
    void SetStartAndEndWidths(float startWidth, float endWidth);
    // The width at the first and last key of the curve (times the multiplier); 0 without keys.
    float GetStartWidth() const;
    float GetEndWidth() const;
    // The first key's value (a key at time 0 without keys), or the last one's (a key at time 1 when
    // there are fewer than two), set to give that width.
    void SetStartWidth(float width);
    void SetEndWidth(float width);
    // A gradient of count colour and alpha keys (at most eight) spread evenly from time 0 to 1.
    void SetEvenlySpacedColors(const ColorRGBA32* colors, int count);
    // Non-positive widths and shadow biases become 0; corner and cap counts are kept to 0..90.
    void CheckConsistency();

    // Defined in LineParametersTransfer.h.
    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float widthMultiplier;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    int32_t numCornerVertices;
    int32_t numCapVertices;
    // 0: the strip faces the viewer; 1: it lies in local x and y, facing the local z axis.
    int32_t alignment;
    // 0 stretch, 1 tile, 2 distribute per segment, 3 repeat per segment.
    int32_t textureMode;
    float shadowBias;
    bool generateLightingData;

private:
    ~LineParameters() = default;

    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
};
