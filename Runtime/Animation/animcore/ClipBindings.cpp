/*
 * Builds the binding tables as one allocation: the ClipBindings struct followed by its 16-bit
 * arrays, carved in sequence by a moving cursor. Because the arrays share the struct's memory,
 * destroying the bindings is a single deallocation, and it must go to the allocator that created
 * them.
 */
#include "Runtime/Animation/animcore/ClipBindings.h"
#include <cstring>

namespace animcore
{
namespace
{
template <class T> T* Carve(uint8_t*& cursor, uint32_t count, T fill)
{
    T* entries = reinterpret_cast<T*>(cursor);
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = fill;
    cursor += static_cast<size_t>(count) * sizeof(T);
    return entries;
}
} // namespace

ClipBindings* CreateClipBindings(const ValueArray& layout, memory::RuntimeBaseAllocator& allocator)
{
    // Rotations need three arrays (curve index, Euler index, order) and integers two. With 2
    // positions, 1 rotation, 1 scale, no floats and 1 integer this gives 2 + 3 + 1 + 0 + 2 = 8
    // entries, or 16 bytes after the struct.
    const size_t entries = static_cast<size_t>(layout.m_PositionCount) + 3u * layout.m_QuaternionCount +
                           layout.m_ScaleCount + layout.m_FloatCount + 2u * layout.m_IntCount;
    const size_t size = sizeof(ClipBindings) + entries * sizeof(int16_t);
    void* memory = allocator.Allocate(size, alignof(ClipBindings));
    if (memory == nullptr)
        return nullptr;
    // Clearing also leaves the object table null and its count 0, which the carving below does not
    // set.
    std::memset(memory, 0, size);
    ClipBindings* bindings = static_cast<ClipBindings*>(memory);
    uint8_t* cursor = static_cast<uint8_t*>(memory) + sizeof(ClipBindings);
    // The counts carved here must add up to the entries computed above, or the cursor runs past
    // the allocation.
    bindings->m_PositionIndex = Carve<int16_t>(cursor, layout.m_PositionCount, -1);
    bindings->m_QuaternionIndex = Carve<int16_t>(cursor, layout.m_QuaternionCount, -1);
    bindings->m_EulerIndex = Carve<int16_t>(cursor, layout.m_QuaternionCount, -1);
    bindings->m_RotationOrder = Carve<int16_t>(cursor, layout.m_QuaternionCount, 0);
    bindings->m_ScaleIndex = Carve<int16_t>(cursor, layout.m_ScaleCount, -1);
    bindings->m_FloatIndex = Carve<int16_t>(cursor, layout.m_FloatCount, -1);
    bindings->m_IntIndex = Carve<int16_t>(cursor, layout.m_IntCount, -1);
    bindings->m_IntIsObjectReference = Carve<uint16_t>(cursor, layout.m_IntCount, 0);
    return bindings;
}

void DestroyClipBindings(ClipBindings* bindings, memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(bindings);
}
} // namespace animcore
