#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Serialize/ObjectStoredSerializableManagedRef.h"

// A behaviour's managed reference. The managed instance is the owning behaviour's own wrapper; the
// reference keeps the script's cache and a copy of its method table, which every message call reads
// (valid as long as the reference holds its count on the cache).
class ManagedMonoBehaviourRef : public ObjectStoredSerializableManagedRef
{
public:
    ManagedMonoBehaviourRef() : m_Methods(nullptr), m_MethodCount(0) {}

    ScriptingMethodPtr GetMethod(int32_t slot) const
    {
        return static_cast<size_t>(slot) < m_MethodCount ? m_Methods[slot] : nullptr;
    }
    // -1 without a cache.
    int32_t GetScriptType() const;
    bool IsStateMachineBehaviour() const;
    bool IsSharedBetweenAnimators() const;
    // 0 without a cache.
    int32_t GetExecutionOrder() const;
    ScriptingClassPtr GetClass() const;

    bool CheckHost(Object& owner) override;
    // A behaviour in its managers leaves them for the rebuild and rejoins with the new table.
    void RebuildMonoInstanceForScript(Object& owner, ScriptingClass* scriptClass, ScriptingObjectPtr instance,
                                      Object* script) override;
    void ReportMissingScript(Object& owner) override;
    const char* GetScriptErrorText(int32_t scriptType) const override;
    // Scriptable-object scripts never sit on a game object, and a scriptable object keeps its kind.
    bool MaySetScript(Object& owner, int32_t scriptInstanceID) override;
    bool ValidateClassForInstance(Object* script, ScriptingClass* scriptClass) override;
    bool IsSupportedScriptType(int32_t scriptType) const override;
    void SetScriptCache(MonoScriptCache* cache) override;

private:
    const ScriptingMethodPtr* m_Methods;
    size_t m_MethodCount;
};
