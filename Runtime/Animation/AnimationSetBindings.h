#pragma once
// One binding layout shared by several clips: the union of their curve bindings with one value
// slot per animated value, and per clip where its curves land in those slots.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimationSetClipTable.h"
#include "Runtime/Animation/animcore/ClipBindings.h"
#include "Runtime/Animation/animcore/GenericBinding.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"
#include "Runtime/Utilities/DynamicArray.h"

class AnimationClip;

// A transform value of the set: the path hash and the attribute (1 position, 2 rotation, 3 scale).
struct AnimationSetTransformBinding
{
    uint32_t pathHash;
    uint32_t attribute;
};

struct AnimationSetBindings
{
    uint32_t genericBindingCount;
    animcore::GenericBinding* genericBindings; // float slots, in float index order
    uint32_t enumBindingCount;
    animcore::GenericBinding* enumBindings;
    uint32_t pptrBindingCount;
    animcore::GenericBinding* pptrBindings;
    uint32_t transformBindingCount;
    AnimationSetTransformBinding* transformBindings;
    // Animated or differing between clips; these come first in the transform list.
    int32_t varyingTransformCount;
    // 3 or 4 floats for each transform value constant and equal in all clips, in list order.
    uint32_t constantTransformValueCount;
    float* constantTransformValues;
    animcore::AnimationSetClipTable* clipTable;
};

// Clips may be null (they take part with empty maps). All memory comes from the allocator.
AnimationSetBindings* CreateAnimationSetBindings(AnimationClip* const* clips, uint32_t clipCount,
                                                 animcore::memory::RuntimeBaseAllocator& allocator);
inline AnimationSetBindings* CreateAnimationSetBindings(const dynamic_array<AnimationClip*>& clips,
                                                        animcore::memory::RuntimeBaseAllocator& allocator)
{
    return CreateAnimationSetBindings(clips.data(), static_cast<uint32_t>(clips.size()), allocator);
}
// Null does nothing.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, animcore::memory::RuntimeBaseAllocator& allocator);

// Whether two bindings are the same animated value (quaternion and Euler rotations of one path
// are; scripts with the same managed class are).
bool IsSameAnimatedValue(const animcore::GenericBinding& a, const animcore::GenericBinding& b);
