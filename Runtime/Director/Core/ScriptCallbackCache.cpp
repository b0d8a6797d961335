/*
 * Resolves a behaviour class to the managed playable callbacks it implements and returns a small
 * key for them. A lookup picks the class whose record applies, searches it and its bases for each
 * method name and remembers the outcome, misses included. GetRecord then turns a key into its
 * methods without searching. Reset drops the records and steps the generation on, so a key handed
 * out just before it selects the empty record.
 */
#include "Runtime/Director/Core/ScriptCallbackCache.h"

namespace
{
// Indexed by ScriptPlayableMethod, so the order has to match that enum.
const char* const kMethodNames[kScriptPlayableMethodCount] = {
    "PrepareData",      "PrepareFrame",     "ProcessFrame",     "OnPlayableDestroy", "OnPlayableCreate",
    "OnBehaviourDelay", "OnBehaviourPlay", "OnBehaviourPause", "OnGraphStart",      "OnGraphStop",
};

// The walk starts at the most derived class, so an override wins over the base method; the stop
// class itself is not searched.
ScriptingMethodPtr FindBelow(ScriptingClassPtr klass, ScriptingClassPtr stop, const char* name)
{
    for (ScriptingClassPtr c = klass; c != nullptr && c != stop; c = scripting_class_get_parent(c))
    {
        bool isInstance = false;
        if (ScriptingMethodPtr method =
                scripting_class_get_method_from_name_ex(c, name, -1, kMethodFilterThisClassOnly, &isInstance))
            return method;
    }
    return nullptr;
}
} // namespace

const char* ScriptCallbackCache::GetMethodName(int method)
{
    return method >= 0 && method < kScriptPlayableMethodCount ? kMethodNames[method] : nullptr;
}

int16_t ScriptCallbackCache::Lookup(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    if (klass == nullptr)
        return 0;
    auto found = m_Keys.find(klass);
    if (found != m_Keys.end())
        return found->second;

    // The stop class: PlayableBehaviour when it is an ancestor, else the root.
    ScriptingClassPtr stop = nullptr;
    for (ScriptingClassPtr c = klass; c != nullptr; c = scripting_class_get_parent(c))
    {
        if (c == stopClass)
        {
            stop = c;
            break;
        }
        if (scripting_class_get_parent(c) == nullptr)
            stop = c;
    }

    // Generic instantiations share the record of their first non-generic base.
    ScriptingClassPtr recordClass = klass;
    // An instantiation directly under the stop class keeps a record of its own, because the stop
    // class's methods do not count.
    while (recordClass != stop && scripting_class_is_inflated(recordClass))
    {
        ScriptingClassPtr parent = scripting_class_get_parent(recordClass);
        if (parent == nullptr || parent == stop)
            break;
        recordClass = parent;
    }
    found = m_Keys.find(recordClass);
    if (found != m_Keys.end())
        return found->second;

    ++m_SearchCount;
    ScriptCallbackRecord record;
    bool any = false;
    for (int m = 0; m < kScriptPlayableMethodCount; ++m)
    {
        record.methods[m] = FindBelow(recordClass, stop, kMethodNames[m]);
        any = any || record.methods[m] != nullptr;
    }
    if (!any)
    {
        m_Keys[recordClass] = -1;
        return -1;
    }
    m_Records.push_back(record);
    // In generation 2 the second record gets 2 + 4 * 2 = 10; GetRecord recovers the generation as
    // 10 & 3 = 2 and the index as 10 / 4 - 1 = 1.
    const int16_t key = static_cast<int16_t>(m_Generation + 4u * static_cast<uint32_t>(m_Records.size()));
    m_Keys[recordClass] = key;
    return key;
}

const ScriptCallbackRecord& ScriptCallbackCache::GetRecord(int16_t key) const
{
    if (key < 1 || (static_cast<uint32_t>(key) & 3u) != m_Generation)
        return m_Empty;
    const size_t index = static_cast<size_t>(key / 4 - 1);
    return index < m_Records.size() ? m_Records[index] : m_Empty;
}

void ScriptCallbackCache::Reset()
{
    m_Keys.clear();
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<ScriptCallbackRecord>().swap(m_Records);
    m_Generation = (m_Generation + 1u) & 3u;
}
