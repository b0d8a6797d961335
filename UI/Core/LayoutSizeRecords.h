#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "UI/Core/LayoutUtility.h"
#include "UI/Core/UIComponentLookup.h"

// What a group's size pass learnt of its children's sizes along an axis, kept for its placing pass
// of the same rebuild: a child's sizes are taken again instead of asked again only when every layout
// element on it answers from stored fields alone and nothing that could change those answers has
// happened since (a noted change, a change of any object's components, another rebuild).

// Plain element methods change nothing and answer, if anything, a field of the element, which only
// changes through calls that note it below. The element classes' libraries register theirs at
// start-up. An element whose priority and six sizes are plain answers from stored fields alone; one
// whose two calculations are plain has nothing to calculate.
void LayoutSizeRecords_AddPlainMethod(const void* method);
bool LayoutSizeRecords_IsPlainMethod(const void* method);
// A plain getter that answers the field of `size` bytes at `offset` in its object and nothing else:
// a walk may read the field in place of the call.
void LayoutSizeRecords_AddFieldGetter(const void* method, uint32_t offset, uint32_t size);
// The offset of the field a registered getter answers when it is `size` bytes wide, else -1.
int32_t LayoutSizeRecords_FieldOffset(const void* method, uint32_t size);
// A plain answer changed, or an element with plain answers was enabled or disabled.
void LayoutSizeRecords_NoteChange();

// Declared here so that a walk over a whole record reads its entries in place.
struct LayoutSizeRecord
{
    struct Entry
    {
        // Left unset: an add fills every member at once, so zeroing them first is wasted.
        Entry() {}
        const void* child;
        LayoutSizes sizes;
        bool stored;
    };
    const void* group;
    int32_t axis;
    uint32_t generation;
    uint64_t changes;
    uint64_t componentChanges;
    std::vector<Entry> entries;
};
// Starts the group's record for the axis afresh; null while no gathering scope is open.
LayoutSizeRecord* LayoutSizeRecords_Begin(const void* group, int32_t axis);
// The child's sizes as the size pass found them, and whether they came from stored answers alone.
// The sizes come one by one: they were just stored member by member, and a read of two at once would
// wait for those stores to drain.
// Inline: a size pass adds every child to one record or two.
inline void LayoutSizeRecords_Add(LayoutSizeRecord* record, const void* child, float min, float preferred,
                                  float flexible, bool stored)
{
    // Filled member by member: a whole entry built on the stack and copied in stalls on the copy.
    LayoutSizeRecord::Entry& entry = record->entries.emplace_back();
    entry.child = child;
    entry.sizes.min = min;
    entry.sizes.preferred = preferred;
    entry.sizes.flexible = flexible;
    entry.stored = stored;
}
// The group's record for the axis from this rebuild, or null.
LayoutSizeRecord* LayoutSizeRecords_Find(const void* group, int32_t axis);
// For a pass that runs no code between its takes: whether the record still holds as a whole and has
// count entries; then LayoutSizeRecords_TakeHeld answers the index-th as Take would.
bool LayoutSizeRecords_Holds(const LayoutSizeRecord* record, int32_t count);
inline const LayoutSizes* LayoutSizeRecords_TakeHeld(const LayoutSizeRecord* record, int32_t index, const void* child)
{
    const LayoutSizeRecord::Entry& entry = record->entries[static_cast<size_t>(index)];
    return entry.stored && entry.child == child ? &entry.sizes : nullptr;
}
// The count of noted changes; LayoutSizeRecords_NoteChange adds one.
extern uint64_t g_LayoutSizeRecordChanges;
// The sizes recorded for the index-th child when it is still that child and they still hold, else
// null. Read in place: they were stored long before, so reading them waits on no recent store.
// Inline: a placing pass asks it of every child, and checks it child by child, as a placement's
// messages may run code that changes an element.
inline const LayoutSizes* LayoutSizeRecords_Take(const LayoutSizeRecord* record, int32_t index, const void* child)
{
    if (record->changes != g_LayoutSizeRecordChanges || record->generation != UIComponentLookup_GatheringGeneration() ||
        record->componentChanges != GetComponentListChangeCount())
        return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= record->entries.size())
        return nullptr;
    return LayoutSizeRecords_TakeHeld(record, index, child);
}
