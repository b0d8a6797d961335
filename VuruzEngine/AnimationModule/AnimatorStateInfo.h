#pragma once
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

// The members scripts read on VuruzEngine.AnimatorStateInfo (declared by the animation library,
// which fills it): words 2, 3, 5 and 8 of the nine.
int32_t AnimatorStateInfo_get_fullPathHash(VuruzEngine_AnimatorStateInfo* self);
float AnimatorStateInfo_get_normalizedTime(VuruzEngine_AnimatorStateInfo* self);
float AnimatorStateInfo_get_speed(VuruzEngine_AnimatorStateInfo* self);
bool AnimatorStateInfo_get_loop(VuruzEngine_AnimatorStateInfo* self);
