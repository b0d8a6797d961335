#pragma once
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/HashTable.h"

// The scripting manager read from "globalgamemanagers" (type "MonoManager", 116). After it is read
// it opens the assemblies, rebuilds the class tables, resolves the common classes and the maps of
// native types, and hooks managed stack traces into the log.
class MonoManager : public ScriptingManager
{
public:
    MonoManager(MemLabelId label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Runs AfterLoad.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // "m_Scripts", "m_AssemblyNames", "m_AssemblyTypes" (version 3).
    DECLARE_OBJECT_TRANSFER()

    void AfterLoad();
    void LoadAssemblies();
    void SetupCommonClassesAndProjectFolder();

    // "mscorlib.dll" is the core library; any other name goes through the assembly name map. A class
    // missing from the first listed assembly is searched in the later ones marked for it.
    ScriptingClassPtr GetScriptingClass(const char* assembly, const char* namespaze, const char* name) const;
    // The listed name when the index is valid and its image loaded, else empty.
    core::string GetAssemblyName(size_t index) const;
    ScriptingImage* GetAssemblyImage(size_t index) const;
    int GetAssemblyIndexOfImage(const ScriptingImage* image) const;
    // The index the name map holds for the key (a listed name or a bare name), -1 for none.
    int GetAssemblyIndexOfKey(const char* key) const;
    size_t GetAssemblyKeyCount() const { return m_AssemblyNameToIndex.size(); }

    // The lists as read from the manager file; for start-up code and tools that build a manager
    // without one. Takes effect at the next AfterLoad.
    void SetAssemblyList(const dynamic_array<core::string>& names, const dynamic_array<int32_t>& types);

private:
    void CleanupCommonScriptingClasses();

    mutable core::hash_map<core::string, int32_t> m_AssemblyNameToIndex;
};

// The manager in the MonoManager slot. GetMonoManagerPtr is null before it exists.
ScriptingManager& GetScriptingManager();
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
CommonScriptingClasses& GetCommonScriptingClasses();
