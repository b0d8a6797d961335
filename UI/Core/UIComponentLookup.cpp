#include "UI/Core/UIComponentLookup.h"
#include <cassert>
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

void UIComponentLookup_OnObject(VuruzEngine_GameObject* gameObject, ScriptingClass* klass,
                                ManagedList<ScriptingObject*>* results)
{
    GameObject_GetComponentsInternal(gameObject, scripting_class_get_type_object(klass), false, false, true, false,
                                     reinterpret_cast<ScriptingObject*>(results));
}

// Kept beside the gatherings' own count of scopes: Begin and End set it.
uint32_t g_UIComponentGatheringGeneration = 0;
const UIGatheredItem* g_UIGatheredItems = nullptr;

namespace
{
void LookUpOnSameObject(VuruzEngine_Component* component, ScriptingClass* klass, ManagedList<ScriptingObject*>* results)
{
    UIComponentLookup_OnObject(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(component)), klass,
                               results);
}

// The scopes' answers. The store, a managed list the collector sees through a strong handle, holds
// per gathering the asking component (so that its address cannot be reused while it is a key) and
// then the components found. The gatherings are kept in the order they were made, and an
// open-addressing table maps (component, class) to them. A layout pass asks its rects in the same
// order again and again, so each class also keeps its gatherings in the order made, side by side:
// most look-ups are the successor of the class's previous one and need no hashing. An interface's
// gathering is taken from the object's gathering of all its components.
// The answers outlive their scope for as long as no object's components change: a layout rebuild
// asks the same rects the same questions frame after frame. The first scope that opens after a
// change starts afresh; a change seen while a scope is open leaves that scope its own answers but
// no older ones.
class Gatherings
{
public:
    void Begin()
    {
        if (m_Depth++ > 0)
            return;
        if (++m_Generation == 0)
            m_Generation = 1;
        g_UIComponentGatheringGeneration = m_Generation;
        if (m_Stale || GetComponentListChangeCount() != m_Changes || m_Entries.size() > kMostEntries)
            Reset();
        m_ScopeFirst = static_cast<int32_t>(m_Entries.size());
    }

    void End()
    {
        assert(m_Depth > 0);
        if (m_Depth == 1)
            g_UIComponentGatheringGeneration = 0;
        // After a change the kept components are let go at once, not at the next scope.
        if (--m_Depth == 0 && (m_Stale || GetComponentListChangeCount() != m_Changes))
            Reset();
    }

    // A change seen while a scope is open leaves the scope its own answers but no older ones.
    void CatchUpWithComponentChanges()
    {
        const uint64_t changes = GetComponentListChangeCount();
        if (changes != m_Changes)
        {
            m_Changes = changes;
            m_ValidFrom = m_ScopeFirst;
            m_Stale = true;
        }
    }

    UIComponentGathering Gather(VuruzEngine_Component* component, ScriptingClass* klass)
    {
        assert(m_Depth > 0);
        CatchUpWithComponentChanges();
        // A walk asks its rects in the order it asked them before; a rect's size queries come one
        // after the other.
        ClassTrack* track = Track(klass);
        if (track != nullptr && track->used >= 0)
        {
            const Link* next = track->chain.data() + track->used + 1;
            if (next < track->chain.data() + track->chain.size() && next->entry >= m_ValidFrom &&
                next->component == component)
            {
                ++track->used;
                m_Last = next->entry;
                return UIComponentGathering{next->first, next->count};
            }
        }
        if (m_Last >= m_ValidFrom && Matches(m_Entries[m_Last], component, klass))
            return Answer(m_Last);
        return Look(component, klass, track);
    }

    int32_t GatherKnown(VuruzEngine_Component* const* components, int32_t count, ScriptingClass* klass,
                        UIComponentGathering* out)
    {
        assert(m_Depth > 0);
        CatchUpWithComponentChanges();
        ClassTrack* track = Track(klass);
        if (track == nullptr || track->used < 0)
            return 0;
        // The successors of the class's last answer, as far as they follow the components asked.
        const Link* next = track->chain.data() + track->used + 1;
        const Link* end = track->chain.data() + track->chain.size();
        int32_t answered = 0;
        while (answered < count && next < end && next->entry >= m_ValidFrom && next->component == components[answered])
        {
            out[answered++] = UIComponentGathering{next->first, next->count};
            ++next;
        }
        if (answered > 0)
        {
            track->used += answered;
            m_Last = (next - 1)->entry;
        }
        return answered;
    }

    bool Open() const { return m_Depth > 0; }

private:
    struct ClassTrack;

    // Out of line, so that the answers above need no frame for it.
    __attribute__((noinline)) UIComponentGathering Look(VuruzEngine_Component* component, ScriptingClass* klass,
                                                        ClassTrack* track)
    {
        if (m_Store == nullptr)
            MakeLists();
        if (2 * (m_Entries.size() + 1) > m_Table.size())
            Grow();
        {
            const Slot& found = Find(m_Table, component, klass);
            if (found.age == m_TableAge && found.entry >= m_ValidFrom)
                return Use(track, found.entry);
        }
        int32_t first = 0;
        int32_t count = 0;
        ScriptingClass* all = VO2ROD_CLASS(VuruzEngine_Component);
        if (klass != all && scripting_class_is_interface(klass))
        {
            // The object's components are looked up once, whichever interfaces are asked of it.
            const UIComponentGathering components = Gather(component, all);
            Store(reinterpret_cast<ScriptingObject*>(component));
            first = List_get_Count(m_Store);
            for (int32_t i = 0; i < components.count; ++i)
            {
                // A behaviour without its managed instance has no class to implement anything.
                const UIGatheredItem& gathered = m_StoreItems[static_cast<size_t>(components.first + i)];
                ScriptingObject* item = gathered.item;
                if (item != nullptr && scripting_class_is_subclass_of(gathered.klass, klass))
                    Store(item);
            }
            count = List_get_Count(m_Store) - first;
            if (2 * (m_Entries.size() + 1) > m_Table.size())
                Grow();
        }
        else
        {
            LookUpOnSameObject(component, klass, m_Scratch);
            Store(reinterpret_cast<ScriptingObject*>(component));
            first = List_get_Count(m_Store);
            count = List_get_Count(m_Scratch);
            for (int32_t i = 0; i < count; ++i)
                Store(List_get_Item(m_Scratch, i));
            List_Clear(m_Scratch);
        }
        const int32_t made = static_cast<int32_t>(m_Entries.size());
        int32_t link = -1;
        if (track != nullptr)
        {
            link = static_cast<int32_t>(track->chain.size());
            track->chain.push_back(Link{component, made, first, count});
        }
        m_Entries.push_back(Entry{component, klass, first, count, link});
        Find(m_Table, component, klass) = Slot{m_TableAge, made};
        return Use(track, made);
    }

    // Past this many the next scope starts afresh, so that objects no longer asked about are let go.
    static constexpr size_t kMostEntries = 1 << 18;

    struct Entry
    {
        const void* component;
        const ScriptingClass* klass;
        int32_t first;
        int32_t count;
        // Its place in its class's chain, or -1.
        int32_t link;
    };

    // A gathering as its class's chain keeps it: a walk reads the chain in order.
    struct Link
    {
        const void* component;
        int32_t entry;
        int32_t first;
        int32_t count;
    };

    struct Slot
    {
        uint32_t age;
        int32_t entry;
    };

    // Per class asked, its gatherings in the order made, and the place of the last one answered.
    struct ClassTrack
    {
        const ScriptingClass* klass = nullptr;
        std::vector<Link> chain;
        int32_t used = -1;
    };

    void Reset()
    {
        if (m_Store != nullptr)
            List_Clear(m_Store);
        m_StoreItems.clear();
        m_Entries.clear();
        m_Last = -1;
        for (ClassTrack& track : m_Classes)
        {
            // Cleared, not replaced: the chains keep their room for the next scope's walks.
            track.klass = nullptr;
            track.chain.clear();
            track.used = -1;
        }
        if (++m_TableAge == 0)
        {
            // Wrapped: the free mark comes round again, so start from a clean table.
            m_Table.clear();
            m_TableAge = 1;
        }
        m_ValidFrom = 0;
        m_Stale = false;
        m_Changes = GetComponentListChangeCount();
    }

    // The store keeps each item's class beside it: walks over gathered items ask it of objects that
    // are then not touched otherwise.
    void Store(ScriptingObject* item)
    {
        List_Add(m_Store, item);
        m_StoreItems.push_back(UIGatheredItem{item, item != nullptr ? scripting_object_get_class(item) : nullptr});
        g_UIGatheredItems = m_StoreItems.data();
    }

    static bool Matches(const Entry& entry, const void* component, const ScriptingClass* klass)
    {
        return entry.component == component && entry.klass == klass;
    }

    UIComponentGathering Answer(int32_t entry) const
    {
        return UIComponentGathering{m_Entries[entry].first, m_Entries[entry].count};
    }

    UIComponentGathering Use(ClassTrack* track, int32_t entry)
    {
        if (track != nullptr)
            track->used = m_Entries[entry].link;
        m_Last = entry;
        return Answer(entry);
    }

    // Null once more classes are asked than are tracked: those are found by hashing alone.
    ClassTrack* Track(const ScriptingClass* klass)
    {
        // The track a class was last found at, by its address: most look-ups need no scan.
        ClassTrack*& hint = m_TrackHints[(reinterpret_cast<uintptr_t>(klass) >> 4) & (kTrackHints - 1)];
        if (hint != nullptr && hint->klass == klass)
            return hint;
        for (ClassTrack& track : m_Classes)
        {
            if (track.klass == nullptr)
                track.klass = klass;
            if (track.klass == klass)
                return hint = &track;
        }
        return nullptr;
    }

    Slot& Find(std::vector<Slot>& table, const void* component, const ScriptingClass* klass) const
    {
        const size_t mask = table.size() - 1;
        uint64_t hash =
            reinterpret_cast<uintptr_t>(component) ^ (reinterpret_cast<uintptr_t>(klass) * 0x9E3779B97F4A7C15ull);
        hash *= 0xFF51AFD7ED558CCDull;
        size_t at = static_cast<size_t>(hash ^ (hash >> 33)) & mask;
        while (table[at].age == m_TableAge && !Matches(m_Entries[table[at].entry], component, klass))
            at = (at + 1) & mask;
        return table[at];
    }

    void Grow()
    {
        // Age 0 marks the fresh slots as free; the kept gatherings are rehashed, a later one of a
        // key taking the slot of an earlier one.
        std::vector<Slot> grown(m_Table.empty() ? 64 : 2 * m_Table.size(), Slot{0, 0});
        for (size_t i = 0; i < m_Entries.size(); ++i)
            Find(grown, m_Entries[i].component, m_Entries[i].klass) = Slot{m_TableAge, static_cast<int32_t>(i)};
        m_Table.swap(grown);
    }

    void MakeLists()
    {
        m_Store = List_New<ScriptingObject*>(64);
        m_Scratch = List_New<ScriptingObject*>(8);
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(m_Store), false);
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(m_Scratch), false);
    }

    int m_Depth = 0;
    // Names the outermost scope.
    uint32_t m_Generation = 0;
    // Marks the table's slots that belong to the kept gatherings.
    uint32_t m_TableAge = 1;
    std::vector<Slot> m_Table;
    std::vector<Entry> m_Entries;
    int32_t m_Last = -1;
    ClassTrack m_Classes[8];
    static constexpr size_t kTrackHints = 8;
    ClassTrack* m_TrackHints[kTrackHints] = {};
    ManagedList<ScriptingObject*>* m_Store = nullptr;
    // The store's items again with their classes, for the inline readers; the managed list keeps
    // them from the collector.
    std::vector<UIGatheredItem> m_StoreItems;
    ManagedList<ScriptingObject*>* m_Scratch = nullptr;
    // The change count the kept gatherings were made under; the gatherings below m_ValidFrom are
    // not answered from, and m_Stale makes the next scope start afresh.
    uint64_t m_Changes = 0;
    int32_t m_ValidFrom = 0;
    int32_t m_ScopeFirst = 0;
    bool m_Stale = false;
};

// Made before main and never destroyed: every size query reaches it, and a function-local static
// would test its guard each time; a thread still in a layout at exit finds it whole.
Gatherings& s_Gatherings = *new Gatherings();

Gatherings& TheGatherings()
{
    return s_Gatherings;
}

bool IsBehaviourClass(ScriptingClass* klass)
{
    // Layout queries ask the same few classes over and over; their relations never change.
    static ScriptingClass* s_Last = nullptr;
    static bool s_LastIsBehaviour = false;
    if (klass != s_Last)
    {
        s_LastIsBehaviour = scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_Behaviour));
        s_Last = klass;
    }
    return s_LastIsBehaviour;
}
} // namespace

void UIComponentLookup_OnSameObject(VuruzEngine_Component* component, ScriptingClass* klass,
                                    ManagedList<ScriptingObject*>* results)
{
    Gatherings& gatherings = TheGatherings();
    if (!gatherings.Open())
        return LookUpOnSameObject(component, klass, results);
    const UIComponentGathering gathered = gatherings.Gather(component, klass);
    List_Clear(results);
    for (int32_t i = 0; i < gathered.count; ++i)
        List_Add(results, UIComponentLookup_GatheredItem(gathered.first + i));
}

void UIComponentLookup_BeginGathering()
{
    TheGatherings().Begin();
}

void UIComponentLookup_EndGathering()
{
    TheGatherings().End();
}

UIComponentGathering UIComponentLookup_Gather(VuruzEngine_Component* component, ScriptingClass* klass)
{
    return TheGatherings().Gather(component, klass);
}

int32_t UIComponentLookup_GatherKnown(VuruzEngine_Component* const* components, int32_t count, ScriptingClass* klass,
                                      UIComponentGathering* out)
{
    return TheGatherings().GatherKnown(components, count, klass, out);
}



bool UIComponentLookup_IsActiveOrNotBehaviour(ScriptingObject* component)
{
    if (component == nullptr || !IsBehaviourClass(scripting_object_get_class(component)))
        return true;
    return Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(component));
}

void UIComponentLookup_RemoveInactiveBehaviours(ManagedList<ScriptingObject*>* results)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < List_get_Count(results); ++i)
    {
        ScriptingObject* component = List_get_Item(results, i);
        if (UIComponentLookup_IsActiveOrNotBehaviour(component))
            List_set_Item(results, kept++, component);
    }
    while (List_get_Count(results) > kept)
        List_RemoveAt(results, List_get_Count(results) - 1);
}

bool UIComponentLookup_IsRectTransformSubclass(ScriptingObject* transform)
{
    return scripting_class_is_subclass_of(transform->klass, VO2ROD_CLASS(VuruzEngine_RectTransform));
}
