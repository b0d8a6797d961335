#pragma once
// Where each entry of a target value array finds its values in a clip's output: per entry the
// index of the first clip curve of the value (-1 where nothing binds), the Euler rotation order,
// and for integer entries whether they select an object from the clip's object table.
#include <cstdint>
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"

namespace animcore
{
struct ClipBindings
{
    int16_t* m_PositionIndex;   // three curves; one per position entry
    int16_t* m_QuaternionIndex; // four curves; one per rotation entry
    int16_t* m_EulerIndex;      // three curves holding degrees; one per rotation entry
    int16_t* m_RotationOrder;   // 0..5; one per rotation entry
    int16_t* m_ScaleIndex;
    int16_t* m_FloatIndex;
    int16_t* m_IntIndex;
    uint16_t* m_IntIsObjectReference; // non-zero: the curve's value indexes the object table
    const uint8_t* m_ObjectTable;     // int32 instance ids at the caller's byte stride
    uint32_t m_ObjectCount;
};

// Sized for the entries of layout, every index -1, order 0, no object table.
ClipBindings* CreateClipBindings(const ValueArray& layout, memory::RuntimeBaseAllocator& allocator);
void DestroyClipBindings(ClipBindings* bindings, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
