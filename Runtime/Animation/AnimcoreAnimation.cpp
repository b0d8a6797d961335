#include "Runtime/Animation/AnimcoreAnimation.h"
#include "Runtime/Animation/AnimatedPropertyEvaluator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"

bool AnimcoreAnimation::PopulateSkeletonIndices(Animator&, const uint32_t*, size_t, uint16_t*)
{
    // No Animator has an optimised avatar skeleton yet: the skinned renderer empties its indices.
    return false;
}

void AnimcoreAnimation::RegisterIAnimationBinding(const Vuruz::Type* type, int32_t customBinding,
                                                  IAnimationBinding* binding)
{
    CreateGenericAnimationBindingCache();
    GetGenericAnimationBindingCache()->RegisterIAnimationBinding(type, customBinding, binding);
}

void AnimcoreAnimation::UnregisterIAnimationBinding(const IAnimationBinding* binding)
{
    if (GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        cache->UnregisterIAnimationBinding(binding);
}

JobFence* AnimcoreAnimation::GetAnimatorJobFence(Animator&)
{
    return nullptr;
}

IAnimatedPropertyEvaluator* AnimcoreAnimation::CreateAnimatedPropertyEvaluator(Object& object, ScriptingClassPtr klass)
{
    AnimationClip* clip = dynamic_cast<AnimationClip*>(&object);
    if (clip == nullptr)
        return nullptr;
    // Playables free what they own through the Director's seam, which has no link to this module.
    SetAnimatedPropertyEvaluatorDestroyer(&::DestroyAnimatedPropertyEvaluator);
    return CreateAnimatedPropertyEvaluatorForClip(*clip, klass);
}

void AnimcoreAnimation::DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator)
{
    ::DestroyAnimatedPropertyEvaluator(evaluator);
}
