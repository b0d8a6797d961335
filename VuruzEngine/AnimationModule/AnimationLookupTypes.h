#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Types of the animation image that the engine looks up by name but that nothing in this build reads
// or writes yet: their fields arrive with their first user. Empty value types have one byte, as in
// the runtime they stand in for.

struct VuruzEngine_AnimatorTransitionInfo
{
    uint8_t m_Unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimatorTransitionInfo);

struct VuruzEngine_HumanBone
{
    uint8_t m_Unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_HumanBone);

struct VuruzEngine_SkeletonBone
{
    uint8_t m_Unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SkeletonBone);

struct VuruzEngine_Experimental_Animations_AnimationStream
{
    uint8_t m_Unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Animations_AnimationStream);

struct VuruzEngine_Experimental_Animations_AnimationHumanStream
{
    uint8_t m_Unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Animations_AnimationHumanStream);

// On a state machine behaviour class: one instance serves every animator.
struct VuruzEngine_SharedBetweenAnimatorsAttribute
{
    System_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SharedBetweenAnimatorsAttribute);
