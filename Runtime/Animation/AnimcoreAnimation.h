#pragma once
#include "Runtime/Animation/IAnimation.h"

// The animation module's IAnimation. Each slot is filled by the part of the module it forwards to
// (the Animator, the binding cache, the property evaluators); until those exist the slots answer
// as for an object that has nothing to offer.
class AnimcoreAnimation : public IAnimation
{
public:
    AnimcoreAnimation() = default;
    AnimcoreAnimation(const AnimcoreAnimation&) = delete;
    AnimcoreAnimation& operator=(const AnimcoreAnimation&) = delete;

    bool PopulateSkeletonIndices(Animator& animator, const uint32_t* boneHashes, size_t count, uint16_t* out) override;
    void RegisterIAnimationBinding(const Vuruz::Type* type, int32_t customBinding, IAnimationBinding* binding) override;
    void UnregisterIAnimationBinding(const IAnimationBinding* binding) override;
    JobFence* GetAnimatorJobFence(Animator& animator) override;
    IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluator(Object& object, ScriptingClassPtr klass) override;
    void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator) override;
};
