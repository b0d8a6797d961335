#pragma once
#include <cstdint>

enum ShaderKeywordType : int32_t
{
    kShaderKeywordTypeNone = 1,
    kShaderKeywordTypeBuiltin = 2,
    kShaderKeywordTypeEngineFeature = 6,
    kShaderKeywordTypeBuiltinCompileTime = 10,
    kShaderKeywordTypeUser = 16,
};

// The process-wide keyword names; indices are dense in order of first registration and never change.
// Any thread may look up and register; Initialize and Cleanup run at start-up and shutdown only.
class ShaderKeywordRegistry
{
public:
    static void Initialize();
    static void Cleanup();
    // At capacity a new name logs once and gives 255, staying unregistered.
    static int GetOrCreate(const char* name, int32_t type);
    // "" for an index no keyword holds.
    static const char* GetName(int index);
    // Stored type of a registered name, 0 when not registered (tests, diagnostics).
    static int32_t GetType(const char* name);
    static int GetCount();
};

inline int GetShaderKeywordIndex(const char* name)
{
    return ShaderKeywordRegistry::GetOrCreate(name, kShaderKeywordTypeNone);
}
