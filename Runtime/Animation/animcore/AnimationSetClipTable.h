#pragma once
// The per-clip part of an animation set's bindings: for every clip of the set its muscle clip and
// where its curves land in the set's value slots, with the value array constant of the set.
#include <cstdint>
#include "Runtime/Animation/animcore/ClipBindings.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"

class AnimationClip;
namespace animcore
{
struct ClipMuscleConstant;

// One clip of the set: the clip, its muscle clip and the eight slot maps in one ClipBindings block
// (position, quaternion, Euler, rotation order, scale, float, integer, object-reference flags; every
// index is the first float of the slot in the clip's value stream, -1 where the clip has no curve).
struct AnimationSetClip
{
    AnimationClip* clip;
    const ClipMuscleConstant* muscleClip;
    ClipBindings* bindings; // sized for the set's value array; null before the maps are built
    // The largest of the clip's stream length and every Animator attribute index it uses plus 1.
    uint32_t totalUsedValueCount;
};

struct AnimationSetClipTable
{
    uint32_t clipCount;
    AnimationSetClip* clips;
    ValueArrayConstant* valueArrayConstant;
    int32_t gravityWeightIndex; // the "GravityWeight" value, -1 when absent
    int32_t reserved;           // -1
    uint8_t hasRootMotion;
};

// Entries zeroed (no maps), no value constant, both indices -1.
AnimationSetClipTable* CreateAnimationSetClipTable(uint32_t clipCount, memory::RuntimeBaseAllocator& allocator);
// Each entry's maps, the entries, the value constant and the record. Null does nothing.
void DestroyAnimationSetClipTable(AnimationSetClipTable* table, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
