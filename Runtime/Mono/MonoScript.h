#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Utilities/Hash128.h"

class MonoScriptCache;

// The asset that names one managed script class. Scenes and prefabs refer to scripts through it, and
// the class's script cache is found through it.
class MonoScript : public TextAsset
{
public:
    MonoScript(MemLabelId label, ObjectCreationMode mode);
    ~MonoScript() override;

    void MainThreadCleanup() override;
    // Resolves the class unless the mode has bit 1 (value 2) set.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On the loading thread: always resolves the class.
    void AwakeFromLoadThreaded() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    bool GetFlagSlotA() const override { return true; }
    // "m_Name", "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName", "m_Namespace", "m_AssemblyName".
    DECLARE_OBJECT_TRANSFER()

    virtual const core::string& GetScriptClassName() const { return m_ClassName; }
    const core::string& GetNameSpace() const { return m_Namespace; }
    const core::string& GetAssemblyName() const { return m_AssemblyName; }
    core::string GetScriptFullClassName() const;
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(const Hash128& hash) { m_PropertiesHash = hash; }

    // With no assembly loaded nothing changes; otherwise the cache is the class's record (the class
    // may be null: the record then says the script is missing).
    void ResolveScriptClass();
    void SetScriptCacheForClass(ScriptingClassPtr klass);
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    ScriptingClassPtr GetClass() const;
    // -1 without a cache.
    int32_t GetScriptType() const;

    void Initialize(const core::string& scriptText, const core::string& className, const core::string& nameSpace,
                    const core::string& assemblyName);
    void InitializeFromClass(ScriptingClassPtr klass);

private:
    void ReleaseScriptCache();

    int32_t m_ExecutionOrder;
    Hash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache;
    core::string m_ClassName;
    core::string m_Namespace;
    core::string m_AssemblyName;
};

// "Outer/Middle/Inner" for nested classes, the plain name otherwise.
core::string GetNestedClassPath(ScriptingClassPtr klass);
// Creates, lists in the scripting manager's scripts and awakens a script for a class without asset.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);
// The first script in the list (ids that no longer resolve are skipped) whose class is klass.
MonoScript* FindMonoScriptForClass(const dynamic_array<int32_t>& scripts, ScriptingClassPtr klass);
// The same over the scripting manager's scripts; null before the manager exists.
MonoScript* FindMonoScriptForClass(ScriptingClassPtr klass);
// "Name" matches any namespace; "Space.Name" splits at the last ".".
MonoScript* FindMonoScriptByName(const dynamic_array<int32_t>& scripts, const char* name);
