/*
 * Holds the process-wide table of manager objects, one slot per manager, and fills its
 * project-wide part from a manager file. InitializeManagerContext has to run first: it resolves
 * the class record of each slot, and both load functions depend on those records.
 * LoadGlobalManagersForEngine loads a fixed set of slots and stops at the first failure, while
 * LoadGlobalManagersForGraphics loads the slots picked by a mask and then the preloaded assets.
 * The slot accessors check the range, so an index outside the table reads as null and writes
 * nothing.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Zero at start: constant-initialised, so it is usable before any static constructor ran.
ManagerContext s_Context = {};

// Indexed by slot, so the order must follow ManagerContext::Slot exactly. Class records are looked
// up by these names; a name in the wrong place would make the engine phase check a manager against
// the wrong class.
const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "MonoManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NavMeshProjectSettings",
    "Physics2DSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "VuruzConnectSettings",
    "StreamingManager",
    "VFXManager",
    "OcclusionCullingSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

bool IsValidSlot(int32_t slot)
{
    return slot >= 0 && slot < ManagerContext::kManagerCount;
}

// Each manager of the file is the object whose local identifier is its slot plus one.
void LoadManagerSlot(const char* fileName, int32_t slot)
{
    // The slot is overwritten whatever the lookup returns, so a manager already there is replaced.
    // For kBuildSettings, slot 10, the local identifier asked for is 11.
    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    const int32_t instanceID = loader != nullptr ? loader->GetInstanceIDFromPathAndLocalID(fileName, slot + 1) : 0;
    s_Context.m_Managers[slot] = InstanceIDToObject(instanceID);
}

// The engine phase cannot go on without these, in this order.
const int32_t kEngineManagerSlots[] = {
    ManagerContext::kPlayerSettings,  ManagerContext::kInputManager,
    ManagerContext::kBuildSettings,   ManagerContext::kGraphicsSettings,
    ManagerContext::kQualitySettings, ManagerContext::kRuntimeInitializeOnLoadManager,
};
} // namespace

const char* GetManagerContextSlotClassName(int32_t slot)
{
    return IsValidSlot(slot) ? kSlotClassNames[slot] : nullptr;
}

Object* GetManagerFromContext(int32_t slot)
{
    return IsValidSlot(slot) ? s_Context.m_Managers[slot] : nullptr;
}

Object* GetManagerPtrFromContext(int32_t slot)
{
    return GetManagerFromContext(slot);
}

void SetManagerPtrInContext(int32_t slot, Object* manager)
{
    if (IsValidSlot(slot))
        s_Context.m_Managers[slot] = manager;
}

bool IsManagerContextSlotSet(int32_t slot)
{
    return GetManagerFromContext(slot) != nullptr;
}

ManagerContext& GetManagerContext()
{
    return s_Context;
}

void InitializeManagerContext()
{
    for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        s_Context.m_ManagerTypes[slot] = nullptr;
    for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        s_Context.m_ManagerTypes[slot] = Vuruz::Type::FindTypeByName(kSlotClassNames[slot], false);
}

core::string LoadGlobalManagersForEngine(const char* managerFileName)
{
    for (int32_t slot : kEngineManagerSlots)
    {
        LoadManagerSlot(managerFileName, slot);
        // The slot is already filled when this check runs, so after an error the failing slot and
        // those before it keep what was loaded.
        const Object* manager = s_Context.m_Managers[slot];
        const Vuruz::Type* type = s_Context.m_ManagerTypes[slot];
        // A class missing from the build fails like a missing manager: nothing could check the object.
        if (manager == nullptr || type == nullptr || !manager->IsDerivedFrom(type))
            return FormatString("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or "
                                "built with mismatching\r\neditor and platform support versions.",
                                kSlotClassNames[slot], slot);
    }
    return core::string();
}

core::string LoadGlobalManagersForGraphics(const char* managerFileName, const char* assetFileName, uint32_t slotMask)
{
    for (int32_t slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        // The 20 project-wide slots fit the 32-bit mask; per-scene slots are left alone. A mask of
        // 0x480 has bits 7 and 10 set and picks kTimeManager and kBuildSettings. A slot without a
        // class record is skipped.
        if ((slotMask & (1u << slot)) != 0 && s_Context.m_ManagerTypes[slot] != nullptr)
            LoadManagerSlot(managerFileName, slot);
    }

    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    Object* preload = nullptr;
    if (loader != nullptr)
    {
        preload = InstanceIDToObject(loader->GetInstanceIDFromPathAndLocalID(assetFileName, 1));
        if (preload != nullptr && !preload->IsDerivedFrom(&TypeRecords::PreloadData))
            preload = nullptr;
    }
    // Also taken when no loader is installed, which is why the loader can be used below without
    // another check.
    if (preload == nullptr)
        return core::string("PreloadData is missing. It should always be there.");

    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    loader->CopyPreloadDataInstanceIDs(*preload, instanceIDs);
    loader->LoadObjects(instanceIDs.data(), instanceIDs.size());
    if (loader->LoadFileCompletely(assetFileName) != 0)
        return core::string("PlayerInitEngineGraphics: Loading game manager assets failed");
    return core::string();
}
