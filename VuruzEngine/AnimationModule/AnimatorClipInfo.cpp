/*
 * Reads a clip info record, which holds its clip as an instance id; the engine turns a non-zero id
 * into the object on each call.
 */
#include "VuruzEngine/AnimationModule/AnimatorClipInfo.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

VuruzEngine_AnimationClip* AnimatorClipInfo_get_clip(VuruzEngine_AnimatorClipInfo* self)
{
    if (self->m_ClipInstanceID == 0)
        return nullptr;
    return reinterpret_cast<VuruzEngine_AnimationClip*>(
        Binding::AnimatorClipInfo_InstanceIDToAnimationClipPPtr::Call(self->m_ClipInstanceID));
}

float AnimatorClipInfo_get_weight(VuruzEngine_AnimatorClipInfo* self)
{
    return self->m_Weight;
}
