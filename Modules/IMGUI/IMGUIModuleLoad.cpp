#include "Modules/IMGUI/IMGUIModuleLoad.h"
#include "Modules/IMGUI/GUIManager.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyleFieldTransfer.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
IMGUIModule* s_Module = nullptr;

void SendQueuedEventsStep()
{
    if (GUIManager* manager = GetGUIManager())
        manager->SendQueuedEvents();
}

void RepaintDisplayHook(int32_t displayIndex)
{
    if (GUIManager* manager = GetGUIManager())
        manager->RepaintDisplay(displayIndex);
}

void RegisterNoBindings()
{
}

// No OnGUI code may run while the managed domain goes and comes back.
void MarkReloadStarted()
{
    GetSharedGUIState().m_ReloadInProgress = 1;
}

void MarkReloadDone()
{
    GetSharedGUIState().m_ReloadInProgress = 0;
}
} // namespace

void IMGUIModuleLoad()
{
    if (s_Module != nullptr)
        return;
    s_Module = VZ_NEW_ALIGNED(IMGUIModule, kMemEditorGui, 16)();
    SetIIMGUI(s_Module);
    GetPlayerFrameHooks().afterDisplayCameras = &RepaintDisplayHook;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_IMGUISendQueuedEvents] = &SendQueuedEventsStep;
    SetGUIManager(new GUIManager(s_Module->GetGUIBehaviours()));
    GetGlobalCallbacks().beforeDomainUnload.Register(&MarkReloadStarted);
    GetGlobalCallbacks().afterScriptingManagerLoaded.Register(&MarkReloadDone);
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        CreateGUIStateForDisplay(display);
    InstallGUIStyleFieldTransfer();
}

void IMGUIModuleUnload()
{
    if (s_Module == nullptr)
        return;
    RemoveGUIStyleFieldTransfer();
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        DestroyGUIStateForDisplay(display);
    GetGlobalCallbacks().beforeDomainUnload.Unregister(&MarkReloadStarted);
    GetGlobalCallbacks().afterScriptingManagerLoaded.Unregister(&MarkReloadDone);
    delete GetGUIManager();
    SetGUIManager(nullptr);
    FreeSharedGUIState();
    ForgetGUIResources();
    if (GetPlayerFrameHooks().afterDisplayCameras == &RepaintDisplayHook)
        GetPlayerFrameHooks().afterDisplayCameras = nullptr;
    PlayerLoopStepFunction& step = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_IMGUISendQueuedEvents];
    if (step == &SendQueuedEventsStep)
        step = nullptr;
    SetIIMGUI(nullptr);
    VZ_DELETE(s_Module, kMemEditorGui);
    s_Module = nullptr;
}

void InstallIMGUIModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterIMGUIModule,
                             StaticModuleCallbacks{&RegisterNoBindings, &IMGUIModuleLoad, &IMGUIModuleUnload});
}
