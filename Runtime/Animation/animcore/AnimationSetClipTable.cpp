/*
 * Builds and frees the clip table of an animation set through a single allocator. Creation returns
 * a record with zeroed entries and no value constant, and destruction releases whatever maps and
 * constant the table has come to hold.
 */
#include "Runtime/Animation/animcore/AnimationSetClipTable.h"
#include <cstring>
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

namespace animcore
{
AnimationSetClipTable* CreateAnimationSetClipTable(uint32_t clipCount, memory::RuntimeBaseAllocator& allocator)
{
    AnimationSetClipTable* table = allocator.Construct<AnimationSetClipTable>();
    if (table == nullptr)
        return nullptr;
    table->clipCount = 0;
    table->clips = nullptr;
    table->valueArrayConstant = nullptr;
    table->gravityWeightIndex = -1;
    table->reserved = -1;
    table->hasRootMotion = 0;
    if (clipCount != 0)
    {
        void* memory = allocator.Allocate(sizeof(AnimationSetClip) * clipCount, alignof(AnimationSetClip));
        if (memory == nullptr)
        {
            // Only the record exists at this point, so destroying it alone undoes the creation.
            allocator.Destroy(table);
            return nullptr;
        }
        std::memset(memory, 0, sizeof(AnimationSetClip) * clipCount);
        table->clips = static_cast<AnimationSetClip*>(memory);
        // The count is raised only once the entries exist and are zeroed, so the destroy loop
        // never walks a null array.
        table->clipCount = clipCount;
    }
    return table;
}

void DestroyAnimationSetClipTable(AnimationSetClipTable* table, memory::RuntimeBaseAllocator& allocator)
{
    if (table == nullptr)
        return;
    for (uint32_t i = 0; i < table->clipCount; ++i)
        DestroyClipBindings(table->clips[i].bindings, allocator);
    allocator.DeallocateIfNotNull(table->clips);
    DestroyValueArrayConstant(table->valueArrayConstant, allocator);
    allocator.Destroy(table);
}
} // namespace animcore
