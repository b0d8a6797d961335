#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

enum ScriptPlayableMethod
{
    kScriptPrepareData = 0,
    kScriptPrepareFrame,
    kScriptProcessFrame,
    kScriptOnPlayableDestroy,
    kScriptOnPlayableCreate,
    kScriptOnBehaviourDelay,
    kScriptOnBehaviourPlay,
    kScriptOnBehaviourPause,
    kScriptOnGraphStart,
    kScriptOnGraphStop,
    kScriptPlayableMethodCount
};

struct ScriptCallbackRecord
{
    ScriptingMethodPtr methods[kScriptPlayableMethodCount] = {};
};

// The managed playable callbacks of each behaviour class, found by name once per class. A key is
// 0 (not looked up), -1 (none of the methods) or generation + 4 * (record index + 1), so keys kept
// in nodes from before a reset select the empty record. Main thread only.
class ScriptCallbackCache
{
public:
    static const char* GetMethodName(int method);

    // `stopClass` is the managed PlayableBehaviour: its own methods and those above it never count.
    int16_t Lookup(ScriptingClassPtr klass, ScriptingClassPtr stopClass);
    const ScriptCallbackRecord& GetRecord(int16_t key) const;
    void Reset();

    size_t GetRecordCount() const { return m_Records.size(); }
    // Method searches made so far: a class remembered with -1 is not searched again.
    int32_t GetSearchCount() const { return m_SearchCount; }

private:
    std::map<ScriptingClassPtr, int16_t> m_Keys;
    std::vector<ScriptCallbackRecord> m_Records;
    uint32_t m_Generation = 0;
    int32_t m_SearchCount = 0;
    ScriptCallbackRecord m_Empty;
};
