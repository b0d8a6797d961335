/*
 * Defines flat records whose arrays are addressed by fixed slot numbers, and a bit mask laid out
 * over the same slots. Each record's Transfer names its fields one by one for whichever transfer
 * type is passed in, and only the converting read adds an upgrade step for old poses. The float
 * members have no initialisers, so a new record needs HumanPoseReset before it is read. Array
 * sizes, mask start indices and the full-mask constant depend on each other and have to change
 * together.
 */
#pragma once
// The humanoid pose record that clips, mixers, layers and retargeting exchange, the mask that
// selects its parts, and the whole-record operations: reset, copy, masked copy.
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/StaticVectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace animcore
{
// These sizes fix the mask layout as well: 1 root + 55 muscles + 4 goals + 2 hands + 21
// translations = 83 bits.
enum
{
    kHumanGoalCount = 4, // left foot, right foot, left hand, right hand
    kHandDoFCount = 20, // finger f, muscle k at 4f + k
    kHumanMuscleCount = 55,
    kHumanTDoFCount = 21
};

// HumanPoseCopy carries a goal whole when goals are included, whereas pose arithmetic and partial
// masks work on m_X alone and leave weights and hint with the destination.
struct HumanGoal
{
    xform m_X;
    float m_WeightT;
    float m_WeightR;
    float3 m_HintT;
    float m_HintWeightT;

    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
        transfer.Transfer(m_HintT, "m_HintT", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_HintWeightT, "m_HintWeightT");
    }
};

struct HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount];
    float m_Override;
    float m_CloseOpen;
    float m_InOut;
    float m_Grab;

    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        TransferStaticVector(transfer, m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct HumanPose
{
    xform m_RootX;
    float3 m_LookAtPosition;
    float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanMuscleCount];
    float3 m_TDoFArray[kHumanTDoFCount];

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A version-1 pose stored at most 20 translation values in an older order: the rest are cleared
// and four of them move to their current slots.
void HumanPoseUpgradeTDoF(HumanPose& pose, size_t storedCount);

template <class TransferFunction> void HumanPose::Transfer(TransferFunction& transfer)
{
    // The version tells the two translation orders apart; reordering m_TDoFArray again would need
    // a higher number and another upgrade step.
    transfer.SetVersion(2);
    transfer.Transfer(m_RootX, "m_RootX");
    transfer.Transfer(m_LookAtPosition, "m_LookAtPosition", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_LookAtWeight, "m_LookAtWeight", kTransferUsingFlowMappingStyle);
    TransferStaticVector(transfer, m_GoalArray, "m_GoalArray");
    transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
    transfer.Transfer(m_RightHandPose, "m_RightHandPose");
    TransferStaticVector(transfer, m_DoFArray, "m_DoFArray");
    // The returned count tells the upgrade from which slot on the array has to be cleared.
    const size_t tdofCount = TransferStaticVector(transfer, m_TDoFArray, "m_TDoFArray");
    // For other transfer types the branch is discarded at compile time, so they need no
    // IsOldVersion.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsOldVersion(1))
            HumanPoseUpgradeTDoF(*this, tdofCount);
    }
}

// Bits 0..95 in three words; 83 used: 0 root, 1..55 muscles, 56..59 goals, 60/61 hands,
// 62..82 translation DoF.
struct HumanPoseMask
{
    uint32_t word0;
    uint32_t word1;
    uint32_t word2;

    // The bit must lie in 0..95. Bit 70, translation slot 8, reads word2 at position 70 & 31 = 6;
    // bit 96 would wrap round to word2 position 0 and answer for bit 64.
    bool Test(int bit) const
    {
        const uint32_t word = bit < 32 ? word0 : (bit < 64 ? word1 : word2);
        return ((word >> (bit & 31)) & 1u) != 0;
    }
    void Set(int bit, bool value = true)
    {
        uint32_t& word = bit < 32 ? word0 : (bit < 64 ? word1 : word2);
        if (value)
            word |= 1u << (bit & 31);
        else
            word &= ~(1u << (bit & 31));
    }
};

enum
{
    kMaskRootIndex = 0,
    kMaskDoFStartIndex = 1,
    kMaskGoalStartIndex = 56,
    kMaskLeftHand = 60,
    kMaskRightHand = 61,
    // The translation range straddles two words: slots 0 and 1 are the top bits of word1, and
    // slots 2 to 20 fill word2 from position 0.
    kMaskTDoFStartIndex = 62,
    kMaskUsedBitCount = 83
};
// The low 19 bits, for mask bits 64 to 82. HumanPoseMaskIsFull compares against this value, so it
// has to follow kMaskUsedBitCount.
constexpr uint32_t kHumanPoseMaskFullWord2 = 0x7FFFF;

HumanPose& HumanPoseReset(HumanPose& pose);
void HumanPoseResetValues(HumanPose& pose);
void HandPoseReset(HandPose& hand);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals);
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
HumanPoseMask HumanPoseMaskFull();
bool HumanPoseMaskIsFull(const HumanPoseMask& mask);
bool HumanPoseMaskLeftFoot(const HumanPoseMask& mask);
bool HumanPoseMaskRightFoot(const HumanPoseMask& mask);
} // namespace animcore
