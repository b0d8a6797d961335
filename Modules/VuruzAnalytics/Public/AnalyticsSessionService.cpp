/*
 * Tracks the play session as a small state machine fed by engine callbacks. The static handlers
 * turn scene loads, pauses, quits and cleanup into calls of ChangeState, which decides whether a
 * new session begins, keeps the elapsed time, and tells the native listeners and then the scripts.
 * The session id, session count and user id live in the player preferences, so they carry over to
 * later runs and are put back after a wipe of all preferences. One global instance is created and
 * destroyed by the free functions at the end.
 */
#include "Modules/VuruzAnalytics/Public/AnalyticsSessionService.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include "Modules/VuruzAnalytics/Public/LegacyAnalyticsValues.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Math/GUIDGenerator.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Utilities/CityHash.h"
#include "Runtime/Utilities/GUIDString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
AnalyticsSessionService* s_Service = nullptr;

uint64_t EngineClock()
{
    return static_cast<uint64_t>(GetTimeSinceStartup() * 1000.0);
}

void NotifyScripts(int32_t state, int64_t sessionId, int64_t elapsed, bool sessionChanged)
{
    ScriptingExceptionPtr exception = nullptr;
    InvokeAnalyticsSessionStateChanged(state, sessionId, elapsed, sessionChanged, &exception);
}

// Both pointers are shared by the whole process and can be replaced through the setters below. The
// clock counts in milliseconds.
AnalyticsSessionService::ClockFunction s_Clock = &EngineClock;
AnalyticsSessionService::ScriptingNotifyFunction s_NotifyScripts = &NotifyScripts;

// What a wipe of every preference must not lose, held between its before and after notices.
core::string s_KeptCloudUserId;
uint64_t s_KeptSessionId = 0;
uint64_t s_KeptSessionCount = 0;

const char kZeroUserId[] = "00000000000000000000000000000000";

// Paused and stopped are the states in which no play time accrues.
bool IsRunning(uint32_t state)
{
    return state == kAnalyticsSessionStarted || state == kAnalyticsSessionResumed;
}
} // namespace

// The default is used only when the key is missing; a stored text without digits gives 0. Reading
// stops at the first character that is not a digit, so " +42abc" gives 42, and a minus sign gives
// 0.
uint64_t GetPlayerPrefsUInt64(const char* key, uint64_t defaultValue)
{
    if (!PlayerPrefs::HasKey(key))
        return defaultValue;
    const core::string text = PlayerPrefs::GetString(key, core::string());
    const char* cursor = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*cursor)))
        ++cursor;
    if (*cursor == '-')
        return 0;
    if (*cursor == '+')
        ++cursor;
    uint64_t value = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor)
        value = value * 10 + static_cast<uint64_t>(*cursor - '0');
    return value;
}

void SetPlayerPrefsUInt64(const char* key, uint64_t value)
{
    // The largest 64-bit value has 20 digits, so the text and its terminator fit. Storing text
    // keeps all 64 bits.
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRIu64, value);
    PlayerPrefs::SetString(key, text);
}

AnalyticsSessionService::AnalyticsSessionService()
    : m_Registered(false), m_State(kAnalyticsSessionStopped), m_SessionId(0), m_PreviousSessionId(0),
      m_SessionCount(0), m_ElapsedTime(0), m_LastStartTime(0), m_LastPauseTime(0)
{
}

AnalyticsSessionService::~AnalyticsSessionService() = default;

void AnalyticsSessionService::RegisterGlobalCallbacks()
{
    if (m_Registered)
        return;
    // The flag keeps a second call from registering the handlers twice. Whatever is registered
    // here with this pointer needs its counterpart in UnregisterGlobalCallbacks.
    m_Registered = true;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.playerPauseChanged.Register(&OnPlayerPaused, this);
    callbacks.playerQuit.Register(&OnPlayerQuit, this);
    callbacks.exitPlayMode.Register(&OnExitPlayMode, this);
    callbacks.beforeEngineCleanup.Register(&OnCleanupNotification, this);
    callbacks.beforeSceneAwake.Register(&OnSceneLoaded, this);
    PlayerPrefs::GetNotificationList().Register(&OnPlayerPrefsDeleteAll, this);
}

void AnalyticsSessionService::UnregisterGlobalCallbacks()
{
    if (!m_Registered)
        return;
    m_Registered = false;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.playerPauseChanged.Unregister(&OnPlayerPaused, this);
    callbacks.playerQuit.Unregister(&OnPlayerQuit, this);
    callbacks.exitPlayMode.Unregister(&OnExitPlayMode, this);
    callbacks.beforeEngineCleanup.Unregister(&OnCleanupNotification, this);
    callbacks.beforeSceneAwake.Unregister(&OnSceneLoaded, this);
    PlayerPrefs::GetNotificationList().Unregister(&OnPlayerPrefsDeleteAll, this);
}

void AnalyticsSessionService::ChangeState(uint32_t newState, int32_t reason)
{
    CallbackArray<int32_t, uint64_t, uint64_t, uint64_t, int32_t>& listeners =
        GetGlobalCallbacks().analyticsSessionEvent;
    // Repeated notices of the same state end here, so another scene load while the state is
    // already started does not begin a new session.
    if (newState == m_State)
    {
        // A quit while stopped is still announced, so that listeners flush what they hold.
        if (newState == kAnalyticsSessionStopped && reason == kSessionReasonPlayerQuit)
            listeners.Invoke(static_cast<int32_t>(m_State), m_SessionId, m_ElapsedTime, m_SessionCount, reason);
        return;
    }
    // Only a start leaves the stopped state. A pause or resume that arrives before the first
    // scene, or after a quit, is ignored.
    if (m_State == kAnalyticsSessionStopped && newState != kAnalyticsSessionStarted)
        return;

    const uint64_t now = s_Clock();
    const uint32_t previousState = m_State;
    m_State = newState;
    bool sessionChanged = false;
    if (IsRunning(newState))
    {
        m_LastStartTime = now;
        // The difference is signed, so a clock reading before the last pause counts as a short
        // pause and not as a huge one. A resume keeps the session unless the pause was longer than
        // kSessionResumeTimeoutMs or there is no session id yet; a start makes a new session
        // regardless of the pause.
        const int64_t paused = static_cast<int64_t>(now - m_LastPauseTime);
        sessionChanged = paused > static_cast<int64_t>(kSessionResumeTimeoutMs) || newState == kAnalyticsSessionStarted ||
                         m_SessionId == 0;
        if (sessionChanged)
        {
            m_ElapsedTime = 0;
            m_SessionId = NewSessionId();
            // The stored id still belongs to the session before, so it has to be read before the
            // new one overwrites it below.
            m_PreviousSessionId = GetPlayerPrefsUInt64(kPrefsPlayerSessionId, 0);
            // The count continues from the stored number: 7 in the preferences makes this session
            // 8. Without a stored number it continues from the count in memory.
            m_SessionCount = GetPlayerPrefsUInt64(kPrefsPlayerSessionCount, m_SessionCount) + 1;
            SetPlayerPrefsUInt64(kPrefsPlayerSessionCount, m_SessionCount);
            SetPlayerPrefsUInt64(kPrefsPlayerSessionId, m_SessionId);
            PlayerPrefs::Sync();
        }
    }
    else
    {
        // Only a stretch that was running is added, so going from paused to stopped adds nothing.
        // A start at 1000 and a pause at 5000 add 4000.
        if (IsRunning(previousState) && m_LastStartTime != 0)
            m_ElapsedTime += now - m_LastStartTime;
        m_LastPauseTime = now;
    }
    // The members are all updated by now, so a listener that asks the service back sees the new
    // state. Native listeners run before scripts.
    listeners.Invoke(static_cast<int32_t>(m_State), m_SessionId, m_ElapsedTime, m_SessionCount, reason);
    if (s_NotifyScripts != nullptr)
        s_NotifyScripts(static_cast<int32_t>(m_State), static_cast<int64_t>(m_SessionId),
                        static_cast<int64_t>(m_ElapsedTime), sessionChanged);
}

uint64_t AnalyticsSessionService::GetSessionElapsedTime() const
{
    if (!IsRunning(m_State))
        return m_ElapsedTime;
    // The stretch still running is added on the fly and not stored. With 4000 kept from before, a
    // resume at 6000 and a clock of 7500, the answer is 5500.
    return m_ElapsedTime + (m_LastStartTime == 0 ? 0 : s_Clock() - m_LastStartTime);
}

// The sources are tried in order: the cached member, the preferences, the older analytics values,
// and last a new GUID. An id from the last two is saved, so later runs find it in the preferences.
// The returned reference is to the member and lives only as long as the service.
const core::string& AnalyticsSessionService::GetCloudUserId()
{
    if (!m_CloudUserId.empty())
        return m_CloudUserId;
    m_CloudUserId = PlayerPrefs::GetString(kPrefsCloudUserId, core::string());
    if (!m_CloudUserId.empty() && m_CloudUserId != kZeroUserId)
        return m_CloudUserId;
    m_CloudUserId = ReadAnalyticsValuesUserId();
    if (!m_CloudUserId.empty())
    {
        PlayerPrefs::SetString(kPrefsCloudUserId, m_CloudUserId);
        return m_CloudUserId;
    }
    uint8_t bytes[16];
    GenerateGUID(bytes);
    uint32_t words[4];
    // Copying the bytes into words gives GUIDToCoreString the type it takes without reading a byte
    // array through a pointer to another type.
    std::memcpy(words, bytes, sizeof(words));
    m_CloudUserId = GUIDToCoreString(words);
    PlayerPrefs::SetString(kPrefsCloudUserId, m_CloudUserId);
    PlayerPrefs::Sync();
    return m_CloudUserId;
}

uint64_t AnalyticsSessionService::NewSessionId()
{
    return AnalyticsDeviceInfo::NewSessionId();
}

void AnalyticsSessionService::OnPlayerPaused(void* userData, bool paused)
{
    // userData is the pointer given at registration, here and in the other handlers that use it.
    static_cast<AnalyticsSessionService*>(userData)->ChangeState(
        paused ? kAnalyticsSessionPaused : kAnalyticsSessionResumed, paused ? kSessionReasonPaused : kSessionReasonResumed);
}

void AnalyticsSessionService::OnPlayerQuit(void* userData)
{
    static_cast<AnalyticsSessionService*>(userData)->ChangeState(kAnalyticsSessionStopped, kSessionReasonPlayerQuit);
}

void AnalyticsSessionService::OnExitPlayMode(void* userData)
{
    static_cast<AnalyticsSessionService*>(userData)->ChangeState(kAnalyticsSessionStopped, kSessionReasonExitPlayMode);
}

void AnalyticsSessionService::OnCleanupNotification(void* userData)
{
    static_cast<AnalyticsSessionService*>(userData)->ChangeState(kAnalyticsSessionStopped, kSessionReasonCleanup);
}

void AnalyticsSessionService::OnSceneLoaded(void* userData, int32_t, AwakeFromLoadQueue*, int32_t loadMode)
{
    // The first scene, and a scene that replaces every loaded one.
    if (loadMode == 2 || loadMode == 4)
        static_cast<AnalyticsSessionService*>(userData)->ChangeState(kAnalyticsSessionStarted, kSessionReasonSceneLoaded);
}

void AnalyticsSessionService::OnPlayerPrefsDeleteAll(void*, int32_t after)
{
    // Zero is the notice before the wipe, when the values can still be read; any other value is
    // the one after it. Values that were empty or zero are not written back, so the wipe creates
    // no keys that held nothing before.
    if (after == 0)
    {
        s_KeptCloudUserId = PlayerPrefs::GetString(kPrefsCloudUserId, core::string());
        s_KeptSessionId = GetPlayerPrefsUInt64(kPrefsPlayerSessionId, 0);
        s_KeptSessionCount = GetPlayerPrefsUInt64(kPrefsPlayerSessionCount, 0);
        return;
    }
    if (!s_KeptCloudUserId.empty())
        PlayerPrefs::SetString(kPrefsCloudUserId, s_KeptCloudUserId);
    if (s_KeptSessionId != 0)
        SetPlayerPrefsUInt64(kPrefsPlayerSessionId, s_KeptSessionId);
    if (s_KeptSessionCount != 0)
        SetPlayerPrefsUInt64(kPrefsPlayerSessionCount, s_KeptSessionCount);
}

// Null brings back the engine clock. Start and pause times already taken are not converted, so a
// change in mid-session mixes two time scales.
void AnalyticsSessionService::SetClockFunction(ClockFunction clock)
{
    s_Clock = clock != nullptr ? clock : &EngineClock;
}

uint64_t AnalyticsSessionService::GetClock()
{
    return s_Clock();
}

void AnalyticsSessionService::SetScriptingNotifyFunction(ScriptingNotifyFunction function)
{
    // Null restores the default call into scripts; it does not silence it.
    s_NotifyScripts = function != nullptr ? function : &NotifyScripts;
}

void CreateAnalyticsSessionService()
{
    if (s_Service != nullptr)
        return;
    s_Service = VZ_NEW(AnalyticsSessionService, kMemDefault)();
    s_Service->RegisterGlobalCallbacks();
}

void DestroyAnalyticsSessionService()
{
    if (s_Service == nullptr)
        return;
    // The callback lists hold the raw pointer, so the handlers must be taken out before the object
    // is deleted.
    s_Service->UnregisterGlobalCallbacks();
    VZ_DELETE(s_Service, kMemDefault);
    // Cleared so that GetAnalyticsSessionService returns null from here on, which its callers in
    // AnalyticsDeviceInfo check for, and so that the service can be created again.
    s_Service = nullptr;
}

AnalyticsSessionService* GetAnalyticsSessionService()
{
    return s_Service;
}
