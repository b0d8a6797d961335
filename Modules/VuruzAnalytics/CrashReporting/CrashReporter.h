#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/Hash128.h"

class CrashReportingSettings;

// The pending native crash of the previous run, as the shell reads it: a new report (the caller
// frees it with VZ_DELETE under kMemCrashReporter) and the file it came from, or null. The file is
// left in place; it goes once the report's upload has been answered with a 2xx.
typedef CrashReport* (*PendingCrashImporter)(core::string& pendingFile);
void SetPendingCrashImporter(PendingCrashImporter importer);

// Cloud crash reporting: every logged managed exception becomes a report sent at once, repeats are
// counted and sent at the next pause or stop, every other log message goes into the ring each report
// carries, and the first configuration of a run sends the native crash the previous run left.
class CrashReporter
{
public:
    typedef CrashReporterLogBuffer LogBuffer;
    static constexpr size_t kMaxPendingExceptions = 100;
    static constexpr uint32_t kMaxRepeats = 10000;

    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    void ApplySettings(const CrashReportingSettings& settings);
    // Above 50: *error gets an ArgumentException and nothing changes.
    void SetLogBufferSize(uint32_t size, ScriptingExceptionPtr* error);
    void OnLogMessage(const LogRecord& record, LogType type);
    // Sends every stored exception seen again since it was sent, forgets them all; the number sent.
    uint32_t FlushPendingExceptions();
    void SendReport(CrashReport& report, bool withLog);
    void FillReport(CrashReport& report, bool withLog);
    void ImportPendingCrash();
    static Hash128 ComputeExceptionKey(const core::string& type, const core::string& message, const core::string& stackTrace);

    void Subscribe();
    void UnsubscribeAll();
    void SubscribeLogHandler();

    // What the log handler does with a message that is not an exception, whatever the state.
    void AddLogMessage(const char* message, uint64_t timestamp, int32_t frame, int16_t type);
    // Pairs copied into every report sent with its log.
    void SetUserMetadata(const core::string& key, const core::string& value);
    void ClearUserMetadata();

    bool IsStarted() const { return m_Started; }
    bool IsEnabled() const { return m_Enabled; }
    const core::string& GetUploadUrl() const { return m_UploadUrl; }
    size_t GetPendingExceptionCount();

    // For the crash callback, which reads them without the lock.
    const LogBuffer& GetLogBuffer() const { return m_LogBuffer; }
    const std::map<core::string, core::string>& GetUserMetadata() const { return m_UserMetadata; }

    // The engine's notices, each reaching the object it was registered for.
    void OnEngineGraphicsInitialized();
    void OnSessionStateChanged(int32_t state);
    void OnPlayerCleanup();

private:
    struct KeyLess
    {
        bool operator()(const Hash128& a, const Hash128& b) const
        {
            return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
        }
    };
    void Upload(const core::string& json, const core::string& pendingFile);

    // Read by the log handler on any thread.
    std::atomic<bool> m_Started;
    std::atomic<bool> m_Enabled;
    core::string m_UploadUrl;
    std::recursive_mutex m_Lock;
    std::map<Hash128, CrashReport, KeyLess> m_PendingExceptions;
    LogBuffer m_LogBuffer;
    std::map<core::string, core::string> m_UserMetadata;
    uint32_t m_GraphicsApi;
    uint32_t m_GraphicsFlags;
};

// Made by the static initialisers, destroyed by static clean-up; null outside that span.
CrashReporter* GetCrashReporterPtr();
CrashReporter& GetCrashReporter();
// Pulls the service into a program that otherwise names nothing of it (the player).
void RegisterCrashReportingModule();
