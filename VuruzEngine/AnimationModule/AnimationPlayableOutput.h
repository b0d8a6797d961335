#pragma once
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// VuruzEngine.Animations.AnimationPlayableOutput: the output of a playable graph that drives an Animator.
struct VuruzEngine_Animations_AnimationPlayableOutput
{
    ManagedPlayableOutputHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Animations_AnimationPlayableOutput);

ManagedPlayableOutputHandle AnimationPlayableOutput_GetHandle(VuruzEngine_Animations_AnimationPlayableOutput* self);
