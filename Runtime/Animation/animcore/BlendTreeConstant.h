/*
 * Stores blend trees as flat records: counts paired with offset pointers, and nodes that refer to
 * one another by index. A tree holds nodes, and a node points to the one-dimensional,
 * two-dimensional or direct data that its blend type uses. The templated Transfer methods describe
 * the stored layout, so the order of their calls and the Align after a bool are part of the
 * format. Older node data is upgraded while it is read.
 */
#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace animcore
{
// Thresholds must be in ascending order: the evaluation clamps to the first and last and looks for
// the two around the parameter.
struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "Blend1dDataConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

// The indices of the children that can limit one child's weight in a freeform blend.
struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_NeighborArray, "m_NeighborArray");
    }
};

// Positions serve the three two-dimensional blends. The freeform ones also need the pair arrays,
// with n * n entries for n children, and one neighbour list per child; magnitudes are read by the
// directional one alone. With 3 children, pair (1, 2) is at 2 * 3 + 1 = 7.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    // The pair (i, j) at index j * child count + i.
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildPositionCount, m_ChildPositionArray, "m_ChildPositionArray");
        TransferBlobArray(transfer, m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        TransferBlobArray(transfer, m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
        TransferBlobArray(transfer, m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        TransferBlobArray(transfer, m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray");
    }
};

struct BlendDirectDataConstant
{
    // One parameter ID per child, in child order; 0xFFFFFFFF means no parameter and gives the
    // child weight 0.
    uint32_t m_ChildBlendEventIDCount = 0;
    OffsetPtr<uint32_t> m_ChildBlendEventIDArray;
    // Scales the weights down when they add up to more than 1; smaller sums stay as they are.
    bool m_NormalizedBlendValues = false;

    static const char* GetTypeString() { return "BlendDirectDataConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ChildBlendEventIDCount, m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray");
        transfer.Transfer(m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.Align();
    }
};

// A node whose m_ClipID is not 0xFFFFFFFF is a leaf: the index of its clip in the controller's list.
struct BlendTreeNodeConstant
{
    static constexpr uint32_t kNoClip = 0xFFFFFFFF;

    uint32_t m_BlendType = 0;
    uint32_t m_BlendEventID = 0xFFFFFFFF;
    // Second parameter, read just for two-dimensional blends.
    uint32_t m_BlendEventYID = 0xFFFFFFFF;
    uint32_t m_ChildCount = 0;
    // A child's index should be higher than its parent's, since the evaluation visits nodes once
    // in index order and passes weights down.
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    uint32_t m_ClipID = kNoClip;
    // Multiplies the clip's length: a clip of 2 seconds with 0.5 here counts as 1 second. On a
    // leaf, 0 gives an inverse duration of 1.
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        TransferBlobArray(transfer, m_ChildCount, m_ChildIndices, "m_ChildIndices");
        transfer.Transfer(m_Blend1dData, "m_Blend1dData");
        transfer.Transfer(m_Blend2dData, "m_Blend2dData");
        transfer.Transfer(m_BlendDirectData, "m_BlendDirectData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
        // Compiled just for the converting reader, the transfer type that ReadNodeLevelThresholds
        // accepts.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Version 1 kept a one-dimensional node's thresholds on the node itself.
            if (transfer.IsOldVersion(1))
                ReadNodeLevelThresholds(transfer);
        }
    }

private:
    // Reads the old node-level array into the one-dimensional record, creating that record if the
    // node has none. Without an allocator the record stays null and the thresholds are not read.
    void ReadNodeLevelThresholds(ConvertingReadTransfer& transfer)
    {
        if (m_Blend1dData.IsNull())
        {
            if (memory::RuntimeBaseAllocator* allocator = GetTransferAllocator(transfer))
                m_Blend1dData.Set(allocator->Construct<Blend1dDataConstant>());
        }
        if (Blend1dDataConstant* data = m_Blend1dData.Get())
            TransferBlobArray(transfer, data->m_ChildCount, data->m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

// Node 0 is the root; children are referred to by node index.
struct BlendTreeConstant
{
    // Slots may be null; the evaluation skips those.
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_NodeCount, m_NodeArray, "m_NodeArray");
    }
};
} // namespace animcore
