#pragma once
#include "VuruzEngine/AnimationModule/Motion.h"

// VuruzEngine.AnimationClip: curves over time that an animator state samples.
struct VuruzEngine_AnimationClip
{
    VuruzEngine_Motion base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimationClip);

// Creates the native clip and binds it to this object.
void AnimationClip_ctor(VuruzEngine_AnimationClip* self);
float AnimationClip_get_length(VuruzEngine_AnimationClip* self);
float AnimationClip_get_frameRate(VuruzEngine_AnimationClip* self);
