#pragma once
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

struct VuruzEngine_AnimationClip;

// The members scripts read on VuruzEngine.AnimatorClipInfo (declared by the animation library).
// No engine call for an id of 0.
VuruzEngine_AnimationClip* AnimatorClipInfo_get_clip(VuruzEngine_AnimatorClipInfo* self);
float AnimatorClipInfo_get_weight(VuruzEngine_AnimatorClipInfo* self);
