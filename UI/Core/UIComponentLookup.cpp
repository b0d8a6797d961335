#include "UI/Core/UIComponentLookup.h"
#include <cassert>
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"

void UIComponentLookup_OnObject(VuruzEngine_GameObject* gameObject, ScriptingClass* klass,
                                ManagedList<ScriptingObject*>* results)
{
    GameObject_GetComponentsInternal(gameObject, scripting_class_get_type_object(klass), false, false, true, false,
                                     reinterpret_cast<ScriptingObject*>(results));
}

namespace
{
void LookUpOnSameObject(VuruzEngine_Component* component, ScriptingClass* klass, ManagedList<ScriptingObject*>* results)
{
    UIComponentLookup_OnObject(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(component)), klass,
                               results);
}

// The open scopes' answers. The store, a managed list the collector sees through a strong handle,
// holds per gathering the asking component (so that its address cannot be reused while it is a key)
// and then the components found; an open-addressing table maps (component, class) to them. Closing
// the outermost scope empties the store and ages every table entry at once.
class Gatherings
{
public:
    void Begin() { ++m_Depth; }

    void End()
    {
        assert(m_Depth > 0);
        if (--m_Depth > 0)
            return;
        if (m_Store != nullptr)
            List_Clear(m_Store);
        m_Used = 0;
        if (++m_Generation == 0)
        {
            // Wrapped: the free mark comes round again, so start from a clean table.
            m_Table.clear();
            m_Last = Entry{nullptr, nullptr, 0, 0, 0};
            m_Generation = 1;
        }
    }

    UIComponentGathering Gather(VuruzEngine_Component* component, ScriptingClass* klass)
    {
        assert(m_Depth > 0);
        // A rect's size queries come one after the other.
        if (m_Last.generation == m_Generation && m_Last.component == component && m_Last.klass == klass)
            return UIComponentGathering{m_Last.first, m_Last.count};
        if (m_Store == nullptr)
            MakeLists();
        if (2 * (m_Used + 1) > m_Table.size())
            Grow();
        Entry& entry = Find(m_Table, component, klass);
        if (entry.generation == m_Generation)
        {
            m_Last = entry;
            return UIComponentGathering{entry.first, entry.count};
        }
        LookUpOnSameObject(component, klass, m_Scratch);
        List_Add(m_Store, reinterpret_cast<ScriptingObject*>(component));
        const int32_t first = List_get_Count(m_Store);
        const int32_t count = List_get_Count(m_Scratch);
        for (int32_t i = 0; i < count; ++i)
            List_Add(m_Store, List_get_Item(m_Scratch, i));
        List_Clear(m_Scratch);
        entry = Entry{component, klass, m_Generation, first, count};
        m_Last = entry;
        ++m_Used;
        return UIComponentGathering{first, count};
    }

    ScriptingObject* Item(int32_t index) { return List_get_Item(m_Store, index); }
    bool Open() const { return m_Depth > 0; }

private:
    struct Entry
    {
        const void* component;
        const ScriptingClass* klass;
        uint32_t generation;
        int32_t first;
        int32_t count;
    };

    static Entry& Find(std::vector<Entry>& table, const void* component, const ScriptingClass* klass,
                       uint32_t generation)
    {
        const size_t mask = table.size() - 1;
        uint64_t hash =
            reinterpret_cast<uintptr_t>(component) ^ (reinterpret_cast<uintptr_t>(klass) * 0x9E3779B97F4A7C15ull);
        hash *= 0xFF51AFD7ED558CCDull;
        size_t at = static_cast<size_t>(hash ^ (hash >> 33)) & mask;
        while (table[at].generation == generation && (table[at].component != component || table[at].klass != klass))
            at = (at + 1) & mask;
        return table[at];
    }

    Entry& Find(std::vector<Entry>& table, const void* component, const ScriptingClass* klass)
    {
        return Find(table, component, klass, m_Generation);
    }

    void Grow()
    {
        std::vector<Entry> grown(m_Table.empty() ? 64 : 2 * m_Table.size(), Entry{nullptr, nullptr, 0, 0, 0});
        // Generation 0 marks the fresh slots as free.
        const uint32_t generation = m_Generation;
        for (const Entry& entry : m_Table)
            if (entry.generation == generation)
                Find(grown, entry.component, entry.klass, generation) = entry;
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
    uint32_t m_Generation = 1;
    size_t m_Used = 0;
    std::vector<Entry> m_Table;
    Entry m_Last = Entry{nullptr, nullptr, 0, 0, 0};
    ManagedList<ScriptingObject*>* m_Store = nullptr;
    ManagedList<ScriptingObject*>* m_Scratch = nullptr;
};

Gatherings& TheGatherings()
{
    static Gatherings* const s_Gatherings = new Gatherings();
    return *s_Gatherings;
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
        List_Add(results, gatherings.Item(gathered.first + i));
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

ScriptingObject* UIComponentLookup_GatheredItem(int32_t index)
{
    return TheGatherings().Item(index);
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

bool UIComponentLookup_IsNull(const void* engineObject)
{
    return EngineObject_op_Equality(static_cast<VuruzEngine_Object*>(const_cast<void*>(engineObject)), nullptr);
}
