#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

// A precise walk of the managed object graph by the class records, reporting the objects of one
// class (and its subclasses) in batches. The collector is held off from Begin to End, so that every
// object seen stays valid while the walk keeps it in memory the collector does not scan.
class LivenessWalk
{
public:
    // A null filter reports nothing and only walks; a maximum count below 1 reports one at a time.
    LivenessWalk(ScriptingClass* filter, int32_t maximumCount, ScriptingLivenessReport report, void* userData,
                 ScriptingLivenessWorld worldStop, ScriptingLivenessWorld worldStart);
    ~LivenessWalk();
    LivenessWalk(const LivenessWalk&) = delete;
    LivenessWalk& operator=(const LivenessWalk&) = delete;

    void FromRoot(ScriptingObject* root);
    void FromStatics();
    void FromStrongHandles();
    // Reports what is left, then lets the world and the collector run again.
    void End();

private:
    void Push(ScriptingObject* object);
    void Drain();
    void ScanObject(ScriptingObject* object);
    // Fields of klass (and its bases unless it is a value type) at base; value types' offsets
    // exclude the header.
    void ScanFields(char* base, const ScriptingClass* klass, bool isValue);
    void ScanValue(char* value, const ScriptingClass* valueClass);
    void Flush();

    ScriptingClass* m_Filter;
    size_t m_MaximumCount;
    ScriptingLivenessReport m_Report;
    void* m_UserData;
    ScriptingLivenessWorld m_WorldStart;
    bool m_Ended = false;
    std::unordered_set<ScriptingObject*> m_Visited;
    std::vector<ScriptingObject*> m_Pending;
    std::vector<ScriptingObject*> m_Batch;
};
