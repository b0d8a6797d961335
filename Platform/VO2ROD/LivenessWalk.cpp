#include "Platform/VO2ROD/LivenessWalk.h"
#include <gc/gc.h>
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/GCHandleTable.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

LivenessWalk::LivenessWalk(ScriptingClass* filter, int32_t maximumCount, ScriptingLivenessReport report,
                           void* userData, ScriptingLivenessWorld worldStop, ScriptingLivenessWorld worldStart)
    : m_Filter(filter), m_MaximumCount(maximumCount > 0 ? static_cast<size_t>(maximumCount) : 1u), m_Report(report),
      m_UserData(userData), m_WorldStart(worldStart)
{
    GC_disable();
    if (worldStop != nullptr)
        worldStop();
}

LivenessWalk::~LivenessWalk()
{
    End();
}

void LivenessWalk::End()
{
    if (m_Ended)
        return;
    m_Ended = true;
    Flush();
    if (m_WorldStart != nullptr)
        m_WorldStart();
    GC_enable();
}

void LivenessWalk::FromRoot(ScriptingObject* root)
{
    Push(root);
    Drain();
}

void LivenessWalk::FromStatics()
{
    for (const ScriptingClass* klass : ClassRegistry::Get().GetClasses())
    {
        if (klass->staticFields == nullptr)
            continue;
        for (const ScriptingField& field : klass->fields)
        {
            if ((field.flags & kFieldAttrStatic) == 0 || (field.flags & kFieldAttrLiteral) != 0 || field.type->byref)
                continue;
            char* address = static_cast<char*>(klass->staticFields) + field.offset;
            if (field.type->klass->IsValueType())
                ScanValue(address, field.type->klass);
            else
                Push(*reinterpret_cast<ScriptingObject**>(address));
        }
    }
    Drain();
}

void LivenessWalk::FromStrongHandles()
{
    for (ScriptingObject* target : GCHandleTable::Get().GetStrongTargets())
        Push(target);
    Drain();
}

void LivenessWalk::Push(ScriptingObject* object)
{
    if (object == nullptr || !m_Visited.insert(object).second)
        return;
    if (m_Filter != nullptr && object->klass->IsSubclassOf(m_Filter))
    {
        m_Batch.push_back(object);
        if (m_Batch.size() >= m_MaximumCount)
            Flush();
    }
    if (object->klass->hasReferences)
        m_Pending.push_back(object);
}

// An explicit stack: long chains of objects must not exhaust the native one.
void LivenessWalk::Drain()
{
    while (!m_Pending.empty())
    {
        ScriptingObject* object = m_Pending.back();
        m_Pending.pop_back();
        ScanObject(object);
    }
}

void LivenessWalk::ScanObject(ScriptingObject* object)
{
    const ScriptingClass* klass = object->klass;
    if ((klass->kind & kClassKindArray) == 0)
    {
        ScanFields(reinterpret_cast<char*>(object), klass, false);
        return;
    }
    ScriptingArray* array = reinterpret_cast<ScriptingArray*>(object);
    const ScriptingClass* element = klass->elementClass;
    char* elements = ScriptingArrayElements(array);
    for (uintptr_t i = 0; i < array->length; ++i)
    {
        char* address = elements + i * klass->elementSize;
        if (element->IsValueType())
            ScanValue(address, element);
        else
            Push(*reinterpret_cast<ScriptingObject**>(address));
    }
}

void LivenessWalk::ScanValue(char* value, const ScriptingClass* valueClass)
{
    if (valueClass->hasReferences)
        ScanFields(value, valueClass, true);
}

void LivenessWalk::ScanFields(char* base, const ScriptingClass* klass, bool isValue)
{
    for (const ScriptingClass* current = klass; current != nullptr; current = isValue ? nullptr : current->parent)
    {
        for (const ScriptingField& field : current->fields)
        {
            if ((field.flags & kFieldAttrStatic) != 0 || field.type->byref)
                continue;
            const ScriptingClass* fieldClass = field.type->klass;
            if (!fieldClass->IsValueType())
                Push(*reinterpret_cast<ScriptingObject**>(base + field.offset));
            else if (fieldClass != current)
                ScanValue(base + field.offset, fieldClass);
        }
    }
}

void LivenessWalk::Flush()
{
    if (m_Batch.empty())
        return;
    if (m_Report != nullptr)
        m_Report(m_Batch.data(), static_cast<int32_t>(m_Batch.size()), m_UserData);
    m_Batch.clear();
}

void* scripting_liveness_begin(ScriptingClassPtr filter, int32_t maximumCount, ScriptingLivenessReport report,
                               void* userData, ScriptingLivenessWorld worldStop, ScriptingLivenessWorld worldStart)
{
    return new LivenessWalk(filter, maximumCount, report, userData, worldStop, worldStart);
}

void scripting_liveness_from_root(ScriptingObjectPtr root, void* state)
{
    static_cast<LivenessWalk*>(state)->FromRoot(root);
}

void scripting_liveness_from_statics(void* state)
{
    static_cast<LivenessWalk*>(state)->FromStatics();
}

void scripting_liveness_from_gchandles(void* state)
{
    static_cast<LivenessWalk*>(state)->FromStrongHandles();
}

void scripting_liveness_end(void* state)
{
    delete static_cast<LivenessWalk*>(state);
}
