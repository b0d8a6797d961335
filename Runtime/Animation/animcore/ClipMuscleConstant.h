#pragma once
// The run-time form of an animation clip: the sampled curves, the table of humanoid channels to
// clip curves, every curve's start and stop values, the reference pose, the root-motion summary and
// the loop, mirror and keep settings.
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/Clip.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Animation/animcore/StaticVectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace animcore
{
enum
{
    kHumanChannelCount = 200
};

struct ValueDelta
{
    float m_Start;
    float m_Stop;

    ValueDelta() : m_Start(0.0f), m_Stop(0.0f) {}
    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

struct alignas(16) ClipMuscleConstant
{
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_StopX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    float3 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime;
    float m_StopTime;
    float m_OrientationOffsetY;
    float m_Level;
    float m_CycleOffset;
    float m_AverageAngularSpeed;
    int32_t m_IndexArray[kHumanChannelCount];
    uint32_t m_ValueArrayCount;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    uint32_t m_ValueArrayReferencePoseCount;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror;
    bool m_LoopTime;
    bool m_LoopBlend;
    bool m_LoopBlendOrientation;
    bool m_LoopBlendPositionY;
    bool m_LoopBlendPositionXZ;
    bool m_StartAtOrigin;
    bool m_KeepOriginalOrientation;
    bool m_KeepOriginalPositionY;
    bool m_KeepOriginalPositionXZ;
    bool m_HeightFromFeet;

    ClipMuscleConstant();
    ClipMuscleConstant(const ClipMuscleConstant&) = delete;
    ClipMuscleConstant& operator=(const ClipMuscleConstant&) = delete;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Stored layouts of version 2 and older had three fewer channels before entry 51.
void ClipMuscleConstantMoveIndexEntries(ClipMuscleConstant& constant);

template <class TransferFunction> void ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_StopX, "m_StopX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Clip, "m_Clip");
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferStaticVector(transfer, m_IndexArray, "m_IndexArray");
    TransferBlobArray(transfer, m_ValueArrayCount, m_ValueArrayDelta, "m_ValueArrayDelta");
    TransferBlobArray(transfer, m_ValueArrayReferencePoseCount, m_ValueArrayReferencePose,
                      "m_ValueArrayReferencePose");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Before version 2 looping was one setting.
        if (transfer.IsVersionAtMost(1))
            m_LoopTime = m_LoopBlend;
    }
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_StartAtOrigin, "m_StartAtOrigin");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    transfer.Align();
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsVersionAtMost(2))
            ClipMuscleConstantMoveIndexEntries(*this);
    }
}

// Whether the constant can be sampled and indexed safely: its clip is sampleable (see
// IsClipSampleable), every channel entry is -1 or a curve of the clip, and the value deltas (and
// the reference pose, when there is one) have an entry for every curve.
bool IsValidMuscleClip(const ClipMuscleConstant& constant);

// The clip's constant when it has a valid one: "m_MuscleClipSize" 0 marks a clip without one.
inline const ClipMuscleConstant* GetValidMuscleClip(const ClipMuscleConstant* constant, uint32_t muscleClipSize)
{
    return muscleClipSize != 0 ? constant : nullptr;
}

template <class TransferFunction>
void TransferMuscleClipData(TransferFunction& transfer, ClipMuscleConstant*& constant, uint32_t& muscleClipSize,
                            memory::ChainedAllocator& allocator);

// "m_MuscleClipSize" then "m_MuscleClip", as an animation clip stores them. A reader reserves the
// stored size in the clip's chained allocator and builds the constant there on first read; a read
// constant that could not be sampled safely leaves the size 0, so nothing samples it. A writer
// with no constant writes a default one.
template <class TransferFunction>
void TransferMuscleClip(TransferFunction& transfer, ClipMuscleConstant*& constant, uint32_t& muscleClipSize,
                        memory::ChainedAllocator& allocator)
{
    transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        // The tree describes the layout: nothing is built for it.
        if (constant != nullptr)
            transfer.Transfer(*constant, "m_MuscleClip");
        else
        {
            ClipMuscleConstant standIn;
            transfer.Transfer(standIn, "m_MuscleClip");
        }
    }
    else
        TransferMuscleClipData(transfer, constant, muscleClipSize, allocator);
}

template <class TransferFunction>
void TransferMuscleClipData(TransferFunction& transfer, ClipMuscleConstant*& constant, uint32_t& muscleClipSize,
                            memory::ChainedAllocator& allocator)
{
    if (constant == nullptr)
    {
        allocator.Reserve(IsReadingTransfer<TransferFunction>::value ? muscleClipSize : 0);
        void* storage = allocator.Allocate(sizeof(ClipMuscleConstant), 16);
        if (storage == nullptr)
        {
            if constexpr (IsReadingTransfer<TransferFunction>::value)
                muscleClipSize = 0;
            return;
        }
        constant = new (storage) ClipMuscleConstant();
    }
    void* previous = transfer.GetUserData();
    transfer.SetUserData(static_cast<memory::RuntimeBaseAllocator*>(&allocator));
    transfer.Transfer(*constant, "m_MuscleClip");
    transfer.SetUserData(previous);
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        if (!IsValidMuscleClip(*constant))
            muscleClipSize = 0;
    }
}

// sin and cos of the angle h turns (2 pi h radians) with the engine's polynomial.
void SinCosTurns(float h, float& s, float& c);
// Degrees to a quaternion for Euler order 0..5 with the engine's polynomial sine and cosine.
float4 EulerToQuaternion(const float3& degrees, int32_t order);
} // namespace animcore
