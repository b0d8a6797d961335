#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// The scripting host's global manager: the project's scripts, the assemblies, the common core
// classes and the maps between native engine types and managed classes. Its constructor installs it
// in the manager context's MonoManager slot. Main thread only; no lock.
class MonoScriptCache;

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemLabelId label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // A slot after the game-manager ones; nothing overrides it.
    virtual bool IsEditorOnlyScriptingManager() const { return false; }

    // The class stored at the type's runtime type index; null for none.
    ScriptingClassPtr GetScriptingClassForNativeType(const Vuruz::Type* type) const;
    // The native type paired with exactly that class; null for none.
    const Vuruz::Type* GetNativeTypeForClass(ScriptingClassPtr klass) const;
    // Without running a constructor; null for a null class.
    ScriptingObjectPtr NewObjectOfClass(ScriptingClassPtr klass) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonScriptingClasses; }
    const dynamic_array<core::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    const dynamic_array<int32_t>& GetAssemblyTypes() const { return m_AssemblyTypes; }
    const dynamic_array<int32_t>& GetScriptInstanceIDs() const { return m_Scripts; }
    // Keeps the list ascending and free of duplicates.
    void AddScriptInstanceID(int32_t instanceID);

    // Every native type derived from Object gets the managed class of its own name or of its
    // nearest native base; the class-to-type list holds the exact matches and the engine's
    // non-object types.
    void RebuildNativeTypeToScriptingClass();

    // The script-cache map, one record per class under the class's key. The preload thread builds
    // records while the main thread adds components, so every operation takes the map's lock.
    MonoScriptCache* FindScriptCache(uintptr_t key);
    // The same, with a reference taken for the caller before the lock is let go.
    MonoScriptCache* FindAndRetainScriptCache(uintptr_t key);
    // Keeps the record (the map owns the reference the record was built with) unless the key has one.
    void RegisterScriptCache(MonoScriptCache* record);
    // Erases the entry and lets go of the map's reference when nobody else holds the record.
    void ReleaseScriptCache(uintptr_t key);
    size_t GetScriptCacheCount();

protected:
    struct ClassAndType
    {
        ScriptingClassPtr klass;
        const Vuruz::Type* type;
    };

    dynamic_array<int32_t> m_Scripts; // instance ids of PPtr<MonoScript>, sorted
    CommonScriptingClasses m_CommonScriptingClasses;
    dynamic_array<ScriptingClassPtr> m_ScriptingClassPerNativeType;
    static bool ClassLess(const ClassAndType& a, const ClassAndType& b);

    dynamic_array<ClassAndType> m_ClassToNativeType; // sorted by class handle
    dynamic_array<core::string> m_AssemblyNames;
    dynamic_array<int32_t> m_AssemblyTypes; // bits 1 and 2: part of the fall-back class search
    dynamic_array<ScriptingImage*> m_AssemblyImages;

private:
    void ReleaseAllScriptCaches();

    Mutex m_ScriptCacheMutex;
    dynamic_array<MonoScriptCache*> m_ScriptCaches; // sorted by key
};

// The managed class for a native class of a module: "VuruzEngine.<module>Module.dll" under the
// engine's namespaces in order; null when none has it.
ScriptingClassPtr FindEngineModuleScriptingClass(const char* className, const char* moduleName);
