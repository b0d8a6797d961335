/*
 * Remembers the child sizes found for a layout group along an axis while a gathering scope is
 * open, and which element methods count as plain. Begin hands out a cleared record stamped with
 * the scope's generation and two change counts; Find returns it later in the same scope, and Holds
 * compares the stamps with the live values. The plain methods sit apart in fixed arrays filled by
 * registration and searched linearly.
 */
#include "UI/Core/LayoutSizeRecords.h"
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "UI/Core/UIComponentLookup.h"

namespace
{
// Zero-initialised before any registration runs, whatever the order of start-up.
constexpr int kMostPlainMethods = 32;
// Entries are only appended, so a method's index stays good for the two arrays beside it.
const void* s_PlainMethods[kMostPlainMethods];
int s_PlainMethodCount;
// Beside each plain method: the offset of the field it answers plus one and its width, or zero.
uint32_t s_FieldOffsets[kMostPlainMethods];
uint32_t s_FieldSizes[kMostPlainMethods];

// The records of the outermost gathering scope, found by (group, axis) through an open-addressing
// table whose slots count only when stamped with the current age. Records are boxed so that a
// rebuild started from a message handler during a placing pass cannot move the one being read.
class Records
{
public:
    // Asking twice for one group and axis in a scope gives the same record, emptied and stamped
    // anew.
    LayoutSizeRecord* Begin(const void* group, int32_t axis)
    {
        const uint32_t generation = UIComponentLookup_GatheringGeneration();
        if (generation == 0)
            return nullptr;
        Renew(generation);
        if (m_Table.empty())
            Grow();
        Slot& slot = Find(group, axis);
        LayoutSizeRecord* record = nullptr;
        if (slot.age == m_Age)
            record = m_Records[slot.index].get();
        else
        {
            // Keeps the table at most half full, so probing always meets a free slot. With 16
            // slots the eighth record still fits (2 * 8 = 16); the ninth (18) doubles the table
            // first.
            if (2 * (m_Used + 1) > m_Table.size())
            {
                // Growing replaces the table and leaves slot dangling, hence the fresh start.
                Grow();
                return Begin(group, axis);
            }
            if (m_Used == m_Records.size())
                m_Records.push_back(std::make_unique<LayoutSizeRecord>());
            // The slot counts from here on, and probing reads its record's group and axis, so both
            // must be set before the next search.
            slot = Slot{m_Age, m_Used};
            record = m_Records[m_Used++].get();
        }
        record->group = group;
        record->axis = axis;
        record->generation = generation;
        record->changes = g_LayoutSizeRecordChanges;
        record->componentChanges = GetComponentListChangeCount();
        record->entries.clear();
        return record;
    }

    LayoutSizeRecord* Find(const void* group, int32_t axis, uint32_t generation)
    {
        // An empty table must be turned away here: its mask would wrap round and the probe would
        // read past the end.
        if (generation == 0 || generation != m_Generation || m_Table.empty())
            return nullptr;
        const Slot& slot = Find(group, axis);
        return slot.age == m_Age ? m_Records[slot.index].get() : nullptr;
    }

private:
    struct Slot
    {
        uint32_t age;
        uint32_t index;
    };

    void Renew(uint32_t generation)
    {
        if (generation == m_Generation)
            return;
        m_Generation = generation;
        m_Used = 0;
        // A new age frees every slot without touching the table. When the counter wraps to 0, old
        // stamps could match again, so the slots are wiped and 0 stays the mark of a never used
        // slot.
        if (++m_Age == 0)
        {
            m_Table.assign(m_Table.size(), Slot{0, 0});
            m_Age = 1;
        }
    }

    // Answers the pair's slot, or the free one where it belongs. Needs a table whose size is a
    // power of two.
    Slot& Find(const void* group, int32_t axis)
    {
        const size_t mask = m_Table.size() - 1;
        uint64_t hash = reinterpret_cast<uintptr_t>(group) ^ static_cast<uint64_t>(axis);
        hash *= 0xFF51AFD7ED558CCDull;
        // Folds the high bits down, since the mask keeps only low ones and aligned pointers differ
        // little there.
        size_t at = static_cast<size_t>(hash ^ (hash >> 33)) & mask;
        while (m_Table[at].age == m_Age &&
               !(m_Records[m_Table[at].index]->group == group && m_Records[m_Table[at].index]->axis == axis))
            at = (at + 1) & mask;
        return m_Table[at];
    }

    void Grow()
    {
        std::vector<Slot> old(m_Table.empty() ? 16 : 2 * m_Table.size(), Slot{0, 0});
        old.swap(m_Table);
        // Only current slots move over; their indexes stay valid because the records themselves
        // stay put.
        for (const Slot& slot : old)
            if (slot.age == m_Age)
                Find(m_Records[slot.index]->group, m_Records[slot.index]->axis) = slot;
    }

    std::vector<std::unique_ptr<LayoutSizeRecord>> m_Records;
    std::vector<Slot> m_Table;
    // Records below this index belong to the current generation; the rest are spare boxes kept for
    // reuse.
    uint32_t m_Used = 0;
    uint32_t m_Generation = 0;
    uint32_t m_Age = 1;
};

// Made before main and never destroyed, like the gatherings it goes with.
Records& s_Records = *new Records();
} // namespace

uint64_t g_LayoutSizeRecordChanges = 0;

void LayoutSizeRecords_AddPlainMethod(const void* method)
{
    // Once the array is full, further methods are dropped and simply answer as not plain.
    if (LayoutSizeRecords_IsPlainMethod(method) || s_PlainMethodCount == kMostPlainMethods)
        return;
    s_PlainMethods[s_PlainMethodCount++] = method;
}

void LayoutSizeRecords_AddFieldGetter(const void* method, uint32_t offset, uint32_t size)
{
    LayoutSizeRecords_AddPlainMethod(method);
    for (int i = 0; i < s_PlainMethodCount; ++i)
        if (s_PlainMethods[i] == method)
        {
            s_FieldOffsets[i] = offset + 1;
            s_FieldSizes[i] = size;
        }
}

int32_t LayoutSizeRecords_FieldOffset(const void* method, uint32_t size)
{
    // A 4-byte field at offset 24 is kept as 25 and 4: asking with size 4 gives 24, with size 8
    // gives -1.
    for (int i = 0; i < s_PlainMethodCount; ++i)
        if (s_PlainMethods[i] == method)
            return s_FieldOffsets[i] != 0 && s_FieldSizes[i] == size ? static_cast<int32_t>(s_FieldOffsets[i] - 1) : -1;
    return -1;
}

bool LayoutSizeRecords_IsPlainMethod(const void* method)
{
    for (int i = 0; i < s_PlainMethodCount; ++i)
        if (s_PlainMethods[i] == method)
            return true;
    return false;
}

void LayoutSizeRecords_NoteChange()
{
    ++g_LayoutSizeRecordChanges;
}

LayoutSizeRecord* LayoutSizeRecords_Begin(const void* group, int32_t axis)
{
    return s_Records.Begin(group, axis);
}

LayoutSizeRecord* LayoutSizeRecords_Find(const void* group, int32_t axis)
{
    return s_Records.Find(group, axis, UIComponentLookup_GatheringGeneration());
}

bool LayoutSizeRecords_Holds(const LayoutSizeRecord* record, int32_t count)
{
    // The negative test comes before the cast, which would turn -1 into a huge count.
    return record->changes == g_LayoutSizeRecordChanges && record->componentChanges == GetComponentListChangeCount() &&
           record->generation == UIComponentLookup_GatheringGeneration() && count >= 0 &&
           static_cast<size_t>(count) == record->entries.size();
}
