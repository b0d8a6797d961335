/*
 * Holds one heap-allocated atomic flag and combines it with the player setting to decide whether
 * the framebuffer depth is memoryless. The static initialiser entry creates and destroys the flag,
 * and a scene-unload callback sets it back to true. Callers fetch the pointer and pass it in, so
 * the functions that take it accept null.
 */
#include "Runtime/Camera/RenderLoops/MemorylessDepthFlag.h"
#include <new>
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
enum
{
    kMemorylessNever = 0,
    kMemorylessAlways = 1,
    kMemorylessAutomatic = 2,
};

static_assert(sizeof(std::atomic<bool>) == 1, "the flag is one byte");

std::atomic<std::atomic<bool>*> s_Flag{nullptr};

void UnregisterAutoMemorylessDepthCallback()
{
    GetGlobalCallbacks().sceneUnloaded.Unregister(&ResetAutoMemorylessDepthOnSceneUnload);
}

void CreateFlagStatic(void*)
{
    CreateAutoMemorylessDepthFlag();
}

void DestroyFlagStatic(void*)
{
    DestroyAutoMemorylessDepthFlag();
}

StaticInitRegistration s_FlagRegistration(&CreateFlagStatic, &DestroyFlagStatic);

int32_t GetMemorylessMode()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the mode counts as never.
    return settings != nullptr ? settings->framebufferDepthMemorylessMode : kMemorylessNever;
}
} // namespace

std::atomic<bool>* GetAutoMemorylessDepthAllowed()
{
    return s_Flag.load(std::memory_order_acquire);
}

void SetAutoMemorylessDepthAllowed(std::atomic<bool>* flag, bool value)
{
    if (flag != nullptr)
        flag->store(value, std::memory_order_relaxed);
}

bool IsFramebufferDepthMemoryless(const std::atomic<bool>* flag)
{
    const int32_t mode = GetMemorylessMode();
    if (mode == kMemorylessAlways)
        return true;
    if (mode == kMemorylessAutomatic)
        return flag != nullptr && flag->load(std::memory_order_relaxed);
    return false;
}

bool IsFramebufferDepthAlwaysMemoryless()
{
    return GetMemorylessMode() == kMemorylessAlways;
}

void ResetAutoMemorylessDepthOnSceneUnload(int32_t)
{
    SetAutoMemorylessDepthAllowed(GetAutoMemorylessDepthAllowed(), true);
}

void CreateAutoMemorylessDepthFlag()
{
    // A second call keeps the existing flag, so the callback is not registered twice.
    if (GetAutoMemorylessDepthAllowed() != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(std::atomic<bool>), kMemDefault, 16, __FILE__, __LINE__);
    std::atomic<bool>* flag = new (memory) std::atomic<bool>(true);
    GetGlobalCallbacks().sceneUnloaded.Register(&ResetAutoMemorylessDepthOnSceneUnload);
    // Release pairs with the acquire load in the getter: a reader that sees the pointer also sees
    // the constructed flag.
    s_Flag.store(flag, std::memory_order_release);
}

void DestroyAutoMemorylessDepthFlag()
{
    // Taking the pointer out first makes a repeated call find null and return before the free.
    std::atomic<bool>* flag = s_Flag.exchange(nullptr, std::memory_order_acq_rel);
    if (flag == nullptr)
        return;
    UnregisterAutoMemorylessDepthCallback();
    flag->~atomic();
    FreeWithLabel(flag, kMemDefault);
}
