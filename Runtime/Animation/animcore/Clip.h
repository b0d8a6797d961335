#pragma once
// The sampled curves of a muscle clip: a streamed part (cubic pieces in a time-ordered stream of
// frames), a dense part (every curve sampled at a fixed rate) and a constant part. Sampling yields
// one float per curve in that order: streamed, dense, constant.
#include <cstdint>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"

namespace animcore
{
// Frames of words: {time (float), key count k}, then k keys {curve index, a, b, c, d}: from the
// frame's time on the curve is ((a dt + b) dt + c) dt + d. Frames rise in time; the last one has
// time +infinity and no keys.
struct StreamedClip
{
    uint32_t dataSize;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount;

    StreamedClip() : dataSize(0), curveCount(0) {}
    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, dataSize, data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

// Frame f, curve c at f * m_CurveCount + c; frame f holds the values at m_BeginTime + f / m_SampleRate.
struct DenseClip
{
    int32_t m_FrameCount;
    uint32_t m_CurveCount;
    float m_SampleRate;
    float m_BeginTime;
    uint32_t m_SampleArraySize;
    OffsetPtr<float> m_SampleArray;

    DenseClip() : m_FrameCount(0), m_CurveCount(0), m_SampleRate(0.0f), m_BeginTime(0.0f), m_SampleArraySize(0) {}
    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        TransferBlobArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray");
    }
};

struct ConstantClip
{
    uint32_t curveCount;
    OffsetPtr<float> data;

    ConstantClip() : curveCount(0) {}
    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, curveCount, data, "data");
    }
};

struct alignas(8) Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;

    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
    }
};

inline uint32_t ClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.curveCount;
}

// Whether sampling the clip stays inside its data: every frame of the stream lies within "data" and
// the stream ends with the +infinity frame, every key's curve index is below "curveCount", and the
// dense samples cover frame count x curve count (with at least one frame when there are curves).
bool IsClipSampleable(const Clip& clip);
} // namespace animcore
