#include "Runtime/Mono/ScriptingRuntime.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptComponentChecks.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Runtime/ScriptingBackend/ManagedRuntimeHooks.h"
#include "Runtime/Transform/RectTransform.h"

namespace
{
const char* const kRootDomainName = "VO2ROD Root Domain";
const char* const kApplicationConfiguration = "unused_application_configuration";

bool IsMonoManagerPresent()
{
    return GetMonoManagerPtr() != nullptr;
}

// Layout code in managed scripts drives rect-transform values; it hears when they may need applying
// again.
void SendReapplyDrivenProperties(RectTransform& transform)
{
    InvokeRectTransformSendReapplyDrivenProperties(GetOrCreateScriptingWrapper(&transform));
}

// The sprite look-up beside it belongs to the sprite renderer, which installs its own entry.
void SetReapplyDrivenPropertiesHook(void (*send)(RectTransform&))
{
    RectTransformHooks hooks = GetRectTransformHooks();
    hooks.sendReapplyDrivenProperties = send;
    SetRectTransformHooks(hooks);
}
} // namespace

bool StartScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argc, const char* const argv[])
{
    RegisterAllInternalCalls();
    vo2rod_set_commandline_arguments(argc, argv, nullptr);
    vo2rod_set_config_dir(configurationFolder);
    vo2rod_set_data_dir(dataFolder);
    vo2rod_set_debugger_agent_options("");
    if (!vo2rod_init(kRootDomainName))
        return false;
    vo2rod_set_config(kApplicationConfiguration);
    // Wrappers of engine objects take their GC handles through these from now on.
    InstallManagedRuntimeHooks(&IsMonoManagerPresent);
    // From now on adding a script component runs the script checks.
    InstallScriptComponentChecks();
    SetReapplyDrivenPropertiesHook(&SendReapplyDrivenProperties);
    return true;
}

void StopScriptingRuntime()
{
    SetStackTraceCallback(nullptr);
    SetReapplyDrivenPropertiesHook(nullptr);
    RemoveScriptComponentChecks();
    vo2rod_shutdown();
    // No finalizer runs from here on: what managed objects still hold would otherwise never be freed.
    Coroutine::ReleaseManagedHeldAtShutdown();
}
