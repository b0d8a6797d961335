#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/DynamicArray.h"

// Answers three attribute questions about script classes by asking the managed side once per class
// and caching the answer, also an empty or null one. The caches are process-wide and emptied on the
// release of managed caches; the manager object only marks the time between engine initialisation
// and clean-up. Main thread only.
class ManagedAttributeManager
{
public:
    // The classes named by the class's required-component attributes, in the managed array's order.
    static void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result);
    // The class (the queried one or a base) that forbids a second instance on one game object; null for none.
    static ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
    // 0 when the class states none, or when the managed query throws.
    static int32_t GetDefaultExecutionOrderFor(ScriptingClassPtr klass);
    static void ClearCaches();
};

void CreateManagedAttributeManager();
void DestroyManagedAttributeManager();
// Null when none exists.
ManagedAttributeManager* GetManagedAttributeManager();
