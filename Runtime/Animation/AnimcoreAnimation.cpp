#include "Runtime/Animation/AnimcoreAnimation.h"

bool AnimcoreAnimation::PopulateSkeletonIndices(Animator&, const uint32_t*, size_t, uint16_t*)
{
    // No Animator has an optimised avatar skeleton yet: the skinned renderer empties its indices.
    return false;
}

void AnimcoreAnimation::RegisterIAnimationBinding(const Vuruz::Type*, int32_t, IAnimationBinding*)
{
}

JobFence* AnimcoreAnimation::GetAnimatorJobFence(Animator&)
{
    return nullptr;
}

IAnimatedPropertyEvaluator* AnimcoreAnimation::CreateAnimatedPropertyEvaluator(Object&, ScriptingClassPtr)
{
    return nullptr;
}

void AnimcoreAnimation::DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator)
{
    if (evaluator != nullptr)
        *evaluator = nullptr;
}
