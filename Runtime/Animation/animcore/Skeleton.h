#pragma once
// A bone hierarchy block: nodes stored parents before children (node 0 the root), one path-hash id
// per node, and the limit frames of the nodes that have one.
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Animation/animcore/VectorTypes.h"

namespace animcore
{
struct SkeletonNode
{
    int32_t m_ParentId; // -1 for a root
    int32_t m_AxesId;   // -1 without a limit frame

    static const char* GetTypeString() { return "Node"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct SkeletonAxes
{
    float4 m_PreQ;
    float4 m_PostQ;
    float4 m_Sgn;
    float4 m_LimitMin;
    float4 m_LimitMax;
    float m_Length;
    int32_t m_Type;

    static const char* GetTypeString() { return "Axes"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_PostQ, "m_PostQ", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_Sgn, "m_Sgn", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_LimitMin, "m_LimitMin", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_LimitMax, "m_LimitMax", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton
{
    uint32_t m_Count;
    OffsetPtr<SkeletonNode> m_Node;
    OffsetPtr<uint32_t> m_ID; // m_Count entries
    uint32_t m_AxesCount;
    OffsetPtr<SkeletonAxes> m_AxesArray;

    Skeleton() : m_Count(0), m_AxesCount(0) {}

    static const char* GetTypeString() { return "Skeleton"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Whether the pose kernels can walk the skeleton: node 0 is the only root, every other node's
// parent comes before it, and every axes index is -1 or one of the axes.
bool IsSkeletonWellFormed(const Skeleton& skeleton);

// The node ids share the node count in memory but are stored as an array of their own.
template <class TransferFunction> void Skeleton::Transfer(TransferFunction& transfer)
{
    TransferBlobArray(transfer, m_Count, m_Node, "m_Node");
    if constexpr (std::is_same<TransferFunction, BlobSizeTransfer>::value)
        transfer.Transfer(m_ID, "m_ID");
    else if constexpr (std::is_same<TransferFunction, BlobBlockWrite>::value)
    {
        transfer.AlignRegion(alignof(int64_t) - 1);
        uint32_t* ids = m_ID.Get();
        const bool hasTarget = ids != nullptr && m_Count != 0;
        BlobWrite::RegionRecord record;
        transfer.WriteOffsetPtr(hasTarget, record, alignof(uint32_t));
        if (hasTarget)
        {
            transfer.PushRegion(static_cast<uint64_t>(m_Count) * sizeof(uint32_t), alignof(uint32_t));
            for (uint32_t i = 0; i < m_Count; ++i)
                transfer.Transfer(ids[i], "data");
            transfer.PopRegion();
        }
        transfer.ReduceCopies(record, alignof(uint32_t));
    }
    else
    {
        uint32_t idCount = m_Count;
        TransferBlobArray(transfer, idCount, m_ID, "m_ID");
        TransferBlobArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray");
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // A skeleton the kernels would walk outside of reads as one without nodes.
            if (idCount != m_Count || !IsSkeletonWellFormed(*this))
            {
                m_Count = 0;
                m_AxesCount = 0;
            }
        }
        return;
    }
    TransferBlobArray(transfer, m_AxesCount, m_AxesArray, "m_AxesArray");
}
} // namespace animcore
