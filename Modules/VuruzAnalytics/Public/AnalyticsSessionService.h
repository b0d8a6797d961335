#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class AwakeFromLoadQueue;

// Session states as the scripting API's AnalyticsSessionState numbers them.
enum AnalyticsSessionState : uint32_t
{
    kAnalyticsSessionStopped = 0,
    kAnalyticsSessionStarted = 1,
    kAnalyticsSessionPaused = 2,
    kAnalyticsSessionResumed = 3,
};

// Why the state changed, passed to every listener.
enum AnalyticsSessionChangeReason : int32_t
{
    kSessionReasonPaused = 0,
    kSessionReasonResumed = 1,
    kSessionReasonPlayerQuit = 2,
    kSessionReasonExitPlayMode = 3,
    kSessionReasonCleanup = 4,
    kSessionReasonSceneLoaded = 5,
};

// Player-preference keys of the installation's sessions and cloud user id.
constexpr const char* kPrefsPlayerSessionId = "vuruz.player_sessionid";
constexpr const char* kPrefsPlayerSessionCount = "vuruz.player_session_count";
constexpr const char* kPrefsCloudUserId = "vuruz.cloud_userid";

// A pause longer than this ends the session; the next resume begins a new one.
constexpr uint64_t kSessionResumeTimeoutMs = 1800000;

// What a play session is: follows the engine's first-scene, pause and quit notices, keeps the session
// id and the installation's session count in the player preferences and tells the session listeners
// (GetGlobalCallbacks().analyticsSessionEvent) and scripts about every change. Main thread only.
class AnalyticsSessionService
{
public:
    AnalyticsSessionService();
    virtual ~AnalyticsSessionService();

    void RegisterGlobalCallbacks();
    void UnregisterGlobalCallbacks();

    void ChangeState(uint32_t newState, int32_t reason);

    uint32_t GetState() const { return m_State; }
    uint64_t GetSessionId() const { return m_SessionId; }
    uint64_t GetPreviousSessionId() const { return m_PreviousSessionId; }
    uint64_t GetSessionCount() const { return m_SessionCount; }
    // Active milliseconds of the session, counting the running stretch up to now.
    uint64_t GetSessionElapsedTime() const;

    // The installation's id: the stored preference, else the legacy values file, else a new one.
    const core::string& GetCloudUserId();

    static void OnPlayerPaused(void* userData, bool paused);
    static void OnPlayerQuit(void* userData);
    static void OnExitPlayMode(void* userData);
    static void OnCleanupNotification(void* userData);
    static void OnSceneLoaded(void* userData, int32_t sceneHandle, AwakeFromLoadQueue* queue, int32_t loadMode);
    static void OnPlayerPrefsDeleteAll(void* userData, int32_t after);

    // Milliseconds since start-up; tests install their own clock (null restores the engine's).
    typedef uint64_t (*ClockFunction)();
    static void SetClockFunction(ClockFunction clock);
    static uint64_t GetClock();

    // Where the changes reach scripts (state, session id, elapsed ms, session changed); installed by
    // the managed analytics module, none until then.
    typedef void (*ScriptingNotifyFunction)(int32_t state, int64_t sessionId, int64_t elapsed, bool sessionChanged);
    static void SetScriptingNotifyFunction(ScriptingNotifyFunction function);

private:
    static uint64_t NewSessionId();

    bool m_Registered;
    uint32_t m_State;
    uint64_t m_SessionId;
    uint64_t m_PreviousSessionId;
    uint64_t m_SessionCount;
    uint64_t m_ElapsedTime;
    uint64_t m_LastStartTime;
    uint64_t m_LastPauseTime;
    core::string m_CloudUserId;
};

// The module's one service: created when the analytics module initialises, destroyed at its clean-up.
void CreateAnalyticsSessionService();
void DestroyAnalyticsSessionService();
AnalyticsSessionService* GetAnalyticsSessionService();

// Reads a decimal 64-bit preference as the session keys are stored; damaged text reads 0.
uint64_t GetPlayerPrefsUInt64(const char* key, uint64_t defaultValue);
void SetPlayerPrefsUInt64(const char* key, uint64_t value);
