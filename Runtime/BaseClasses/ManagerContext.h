#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Utilities/CoreString.h"

class Object;

// The process-wide table through which every subsystem reaches the project-wide and per-scene
// managers: one manager pointer and one class record per slot.
struct ManagerContext
{
    enum Slot : int32_t
    {
        kPlayerSettings = 0,
        kInputManager,
        kTagManager,
        kAudioManager,
        kScriptMapper,
        kMonoManager,
        kGraphicsSettings,
        kTimeManager,
        kDelayedCallManager,
        kPhysicsManager,
        kBuildSettings,
        kQualitySettings,
        kResourceManager,
        kNavMeshProjectSettings,
        kPhysics2DSettings,
        kClusterInputManager,
        kRuntimeInitializeOnLoadManager,
        kVuruzConnectSettings,
        kStreamingManager,
        kVFXManager,
        // Per scene from here on; scene loading fills these.
        kOcclusionCullingSettings,
        kRenderSettings,
        kLightmapSettings,
        kNavMeshSettings,
        kManagerCount,
        kGlobalManagerCount = kOcclusionCullingSettings,
    };

    Object* m_Managers[kManagerCount];
    const Vuruz::Type* m_ManagerTypes[kManagerCount];
};

// The class name of a slot's manager ("PlayerSettings" for slot 0); null outside the table.
const char* GetManagerContextSlotClassName(int32_t slot);

// Null for an empty slot or one outside the table.
Object* GetManagerFromContext(int32_t slot);
Object* GetManagerPtrFromContext(int32_t slot);
// Null empties the slot.
void SetManagerPtrInContext(int32_t slot, Object* manager);
bool IsManagerContextSlotSet(int32_t slot);
ManagerContext& GetManagerContext();

// Looks up each slot's class record by its exact name; classes this build lacks leave it null.
void InitializeManagerContext();

// Load the project-wide managers through the installed loader (GlobalManagerLoader.h). Each returns
// an error text, empty on success.
core::string LoadGlobalManagersForEngine(const char* managerFileName);
core::string LoadGlobalManagersForGraphics(const char* managerFileName, const char* assetFileName, uint32_t slotMask);
