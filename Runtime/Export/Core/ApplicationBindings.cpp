#include "Runtime/Export/Core/ApplicationBindings.h"
#include <atomic>
#include <mutex>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ApplicationInfoCache.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerPlatformQueries.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/Version.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

namespace
{
// Subscribers come and go on any thread; the registration and the flag change together under it.
std::mutex s_LogCallbackMutex;
// Read by every log call on every thread: a pass that started before the removal skips the call.
std::atomic<bool> s_LogCallbackDefined{false};
// What the last call asked for; guarded by s_LogCallbackMutex.
bool s_LogCallbackWanted = false;

void CallManagedLogCallback(const LogRecord& record, LogType type, bool isMainThread)
{
    if (!s_LogCallbackDefined.load(std::memory_order_acquire))
        return;
    if (GetMonoManagerPtr() == nullptr || !scripting_thread_is_attached())
        return;
    ScriptingMethodPtr method = GetCoreScriptingClasses().application_CallLogCallback;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddString(record.message != nullptr ? record.message : "");
    invocation.AddString(record.strippedStacktrace != nullptr ? record.strippedStacktrace : "");
    invocation.AddEnum(static_cast<int32_t>(type));
    invocation.AddBoolean(isMainThread);
    // The invocation logs a subscriber's exception without a context; it goes no further.
    invocation.Invoke();
}
} // namespace

void SetManagedLogCallbackDefined(bool defined)
{
    CallbackArray<const LogRecord&, LogType, bool>& callbacks = GetGlobalCallbacks().logCallbacks;
    auto registerIfWanted = [&callbacks] {
        if (!s_LogCallbackWanted)
            return;
        if (!callbacks.IsRegistered(&CallManagedLogCallback))
            callbacks.Register(&CallManagedLogCallback);
        s_LogCallbackDefined.store(callbacks.IsRegistered(&CallManagedLogCallback), std::memory_order_release);
    };
    std::unique_lock<std::mutex> lock(s_LogCallbackMutex);
    s_LogCallbackWanted = defined;
    if (defined)
    {
        registerIfWanted();
        return;
    }
    s_LogCallbackDefined.store(false, std::memory_order_release);
    // The removal waits for log calls running on other threads, whose managed handler may itself
    // change the subscription and take this lock: remove outside it, then settle what was asked
    // meanwhile.
    lock.unlock();
    callbacks.Unregister(&CallManagedLogCallback);
    lock.lock();
    registerIfWanted();
}

bool IsManagedLogCallbackRegistered()
{
    std::lock_guard<std::mutex> lock(s_LogCallbackMutex);
    return GetGlobalCallbacks().logCallbacks.IsRegistered(&CallManagedLogCallback);
}

void InternalCalls::Application_SetLogCallbackDefined(ScriptingBool defined)
{
    SetManagedLogCallbackDefined(defined != 0);
}

ScriptingBool InternalCalls::Application_get_isPlaying()
{
    return IsPlaying() ? 1 : 0;
}

int32_t InternalCalls::Application_get_platform()
{
    return GetRuntimePlatform();
}

ScriptingStringPtr InternalCalls::Application_get_vuruzVersion()
{
    return scripting_string_new(GetVuruzVersionText());
}

ScriptingStringPtr InternalCalls::Application_get_version()
{
    return CreateScriptingString(GetApplicationInfo().GetVersion());
}

ScriptingStringPtr InternalCalls::Application_get_identifier()
{
    return CreateScriptingString(GetApplicationInfo().GetApplicationIdentifier());
}

ScriptingStringPtr InternalCalls::Application_get_persistentDataPath()
{
    return CreateScriptingString(ComputePersistentDataPath());
}

ScriptingStringPtr InternalCalls::Application_get_productName()
{
    // Before the player settings are loaded there is no name to give.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? CreateScriptingString(settings->GetProductName()) : scripting_string_new("");
}

void InternalCalls::Application_set_targetFrameRate(int32_t rate)
{
    SetTargetFrameRate(rate);
}

void InternalCalls::Application_Quit(int32_t exitCode)
{
    // The shell acts on the request at its next frame; before the managers are loaded there is
    // nobody to tell.
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->QuitApplication(exitCode);
}

int32_t InternalCalls::Application_get_systemLanguage()
{
    // Without a shell no language is known: SystemLanguage.Unknown.
    const PlayerShellServices& shell = GetPlayerShellServices();
    return shell.getSystemLanguage != nullptr ? shell.getSystemLanguage() : 42;
}

void InternalCalls::Application_OpenURL(ScriptingStringPtr url)
{
    ScriptingStringArgument urlText(url);
    const PlayerShellServices& shell = GetPlayerShellServices();
    if (shell.openURL != nullptr)
        shell.openURL(urlText.ToUTF8());
}

int32_t InternalCalls::Application_get_internetReachability()
{
    // NetworkReachability.NotReachable without a shell.
    const PlayerShellServices& shell = GetPlayerShellServices();
    return shell.getInternetReachability != nullptr ? shell.getInternetReachability() : 0;
}
