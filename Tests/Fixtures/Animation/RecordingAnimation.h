#pragma once
#include <vector>
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/IAnimation.h"

// Stands for the animation module: records the bindings handed to it and finds no skeleton bones.
class RecordingAnimation : public IAnimation
{
public:
    struct Registration
    {
        const Vuruz::Type* type;
        int32_t kind;
        IAnimationBinding* binding;
    };
    std::vector<Registration> registrations;
    std::vector<const IAnimationBinding*> unregistered;

    bool PopulateSkeletonIndices(Animator&, const uint32_t*, size_t, uint16_t*) override { return false; }
    void RegisterIAnimationBinding(const Vuruz::Type* type, int32_t kind, IAnimationBinding* binding) override
    {
        registrations.push_back(Registration{type, kind, binding});
    }
    void UnregisterIAnimationBinding(const IAnimationBinding* binding) override { unregistered.push_back(binding); }
    JobFence* GetAnimatorJobFence(Animator&) override { return nullptr; }
    IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluator(Object&, ScriptingClassPtr) override { return nullptr; }
    void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator**) override {}
};

// Binds a curve of that attribute to the target the way the animation system does; false when the
// attribute is refused.
inline bool BindCurve(IAnimationBinding& binding, Object& target, const char* attribute, BoundCurve& bound,
                      bool isReference = false)
{
    animcore::GenericBinding curve;
    curve.isPPtrCurve = isReference ? 1 : 0;
    if (!binding.GenerateBinding(core::string(attribute), isReference, curve))
        return false;
    bound = BoundCurve();
    bound.targetObject = &target;
    bound.customBinding = &binding;
    return binding.BindValue(target, curve, bound) != nullptr;
}
