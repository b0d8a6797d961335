/*
 * Reads single values from a state info record that was filled beforehand, without changing it or
 * calling the engine.
 */
#include "VuruzEngine/AnimationModule/AnimatorStateInfo.h"

int32_t AnimatorStateInfo_get_fullPathHash(VuruzEngine_AnimatorStateInfo* self)
{
    return self->m_FullPath;
}

float AnimatorStateInfo_get_normalizedTime(VuruzEngine_AnimatorStateInfo* self)
{
    return self->m_NormalizedTime;
}

float AnimatorStateInfo_get_speed(VuruzEngine_AnimatorStateInfo* self)
{
    return self->m_Speed;
}

bool AnimatorStateInfo_get_loop(VuruzEngine_AnimatorStateInfo* self)
{
    // Any non-zero value counts as looping.
    return self->m_Loop != 0;
}
