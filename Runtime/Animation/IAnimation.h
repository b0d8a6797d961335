#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Animator;
class Object;
class IAnimationBinding;
class IAnimatedPropertyEvaluator;
struct JobFence;
namespace Vuruz
{
class Type;
}

// How other engine modules reach animation without depending on it. Null (GetIAnimation) while the
// animation module is not loaded.
class IAnimation
{
public:
    // Fills out with the avatar-skeleton node of each bone hash; false when the Animator has no
    // optimised avatar skeleton or a bone is missing.
    virtual bool PopulateSkeletonIndices(Animator& animator, const uint32_t* boneHashes, size_t count,
                                         uint16_t* out) = 0;
    virtual void RegisterIAnimationBinding(const Vuruz::Type* type, int32_t customBinding,
                                           IAnimationBinding* binding) = 0;
    // For a binding about to be freed: nothing bound afterwards reaches it.
    virtual void UnregisterIAnimationBinding(const IAnimationBinding* binding) = 0;
    // The fence a reader of the Animator's results waits on.
    virtual JobFence* GetAnimatorJobFence(Animator& animator) = 0;
    // Null for anything but an animation clip.
    virtual IAnimatedPropertyEvaluator* CreateAnimatedPropertyEvaluator(Object& object, ScriptingClassPtr klass) = 0;
    virtual void DestroyAnimatedPropertyEvaluator(IAnimatedPropertyEvaluator** evaluator) = 0;
    virtual ~IAnimation() = default;
};
