#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"

// The appearance a line or trail renderer shares with the geometry jobs building its strip. The
// jobs hold a reference while they run, so the record outlives a renderer that changes or goes.
class LineParameters
{
public:
    LineParameters();
    LineParameters(const LineParameters&) = delete;
    LineParameters& operator=(const LineParameters&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the record when the last holder lets go.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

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

    std::atomic<int32_t> m_RefCount;
};
