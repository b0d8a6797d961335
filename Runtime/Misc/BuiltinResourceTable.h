#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;

// One engine asset of the built-in resource file.
struct BuiltinResourceEntry
{
    const char* name;
    const Vuruz::Type* type;
    int64_t localFileID;
    int32_t instanceID;
};

// By name (plain byte order), then by the class's persistent ID, a row without class first.
struct BuiltinResourceEntryLess
{
    bool operator()(const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) const;
};

// The engine's own assets by name and exact class, with the instance IDs reserved for them in the
// built-in resource file. Objects load on first request and may be unloaded and loaded again under
// the same ID. Main thread only.
class BuiltinResourceTable
{
public:
    explicit BuiltinResourceTable(MemLabelId label = kMemResource);
    BuiltinResourceTable(const BuiltinResourceTable&) = delete;
    BuiltinResourceTable& operator=(const BuiltinResourceTable&) = delete;

    // Names the resource file, registers the engine's rows and sorts them.
    void Initialize();
    // Reserves the instance ID of (file, local ID) without loading anything and appends the row.
    void RegisterResource(int64_t localFileID, const char* name, const Vuruz::Type* type);

    // The object, loaded on demand; logs "The resource <name> could not be loaded from the resource
    // file!" and returns null when there is no such row or no object of the class. Before Initialize
    // only "Soft.psd" and "Default-Material.mat" are looked up; other names give null silently.
    Object* GetResource(const Vuruz::Type* type, const core::string& name);
    // The reserved ID; 0 when there is no row. Loads and logs nothing.
    int32_t GetResourceInstanceID(const Vuruz::Type* type, const core::string& name) const;
    // Destroys the row's object when it is loaded; the row stays, so it can be loaded again.
    void UnloadResource(const Vuruz::Type* type, const core::string& name);
    // Destroys every loaded object and empties the rows; the file name and ready flag stay.
    void UnloadAllResources();
    // Back to before Initialize: every loaded object destroyed, no rows, not ready.
    void Reset();

    bool IsReady() const { return m_Ready; }
    const core::string& GetFileName() const { return m_FileName; }
    const dynamic_array<BuiltinResourceEntry>& GetRows() const { return m_Rows; }

private:
    const BuiltinResourceEntry* FindRow(const Vuruz::Type* type, const char* name) const;

    dynamic_array<BuiltinResourceEntry> m_Rows;
    core::string m_FileName;
    bool m_Ready;
};

// The process-wide table: created empty by the static initialisers, destroyed by the static clean-up.
BuiltinResourceTable& GetBuiltinResourceTable();
// Fills the global table (engine graphics start-up).
void InitializeBuiltinResources();

// "VuruzEngine.Resources::GetBuiltinResource": raises the argument exception "Invalid path" for an
// empty name; the wrapper when the resource's class is the requested managed class or derives from
// it, else null.
ScriptingObjectPtr GetBuiltinResourceForScripting(ScriptingObjectPtr type, const core::string& name);
