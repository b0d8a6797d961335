/*
 * Collects exceptions and recent log messages from engine callbacks and posts them as crash
 * reports. The callbacks land in small static functions that forward to the one CrashReporter.
 * Nothing is collected until ApplySettings has run with the service enabled: it sets the upload
 * address, reads the graphics values and imports a pending crash. From then on the first exception
 * of a kind is sent at once, its repeats are only counted, and a flush sends the counts. m_Lock
 * guards the pending exceptions, the log entries and the user metadata, as messages can arrive on
 * several threads.
 */
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include <cstdio>
#include "Modules/VuruzAnalytics/CrashReporting/PendingCrashUploadHandler.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include "Modules/VuruzAnalytics/Public/AnalyticsDeviceInfo.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Modules/VuruzWebRequest/Public/UploadHandlerRaw.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerPlatformQueries.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
const char* const kJsonContentType = "application/json";
// Session states the service reacts to.
const int32_t kSessionStopped = 0;
const int32_t kSessionStarted = 1;
const int32_t kSessionPaused = 2;

// Has to be set before ApplySettings first runs with the service enabled, because the import is
// tried only while the service is not yet started.
PendingCrashImporter s_PendingCrashImporter = nullptr;
CrashReporter* s_CrashReporter = nullptr;

void LogHandler(void* reporter, const LogRecord& record, LogType type, bool)
{
    static_cast<CrashReporter*>(reporter)->OnLogMessage(record, type);
}

// Moves the log handler back to the end of the list on leaving play mode, but only if IsPlaying is
// already false.
void ResubscribeUnlessPlaying(void* reporter)
{
    if (!IsPlaying())
        static_cast<CrashReporter*>(reporter)->SubscribeLogHandler();
}

void Resubscribe(void* reporter)
{
    static_cast<CrashReporter*>(reporter)->SubscribeLogHandler();
}

void EngineGraphicsInitialized(void* reporter)
{
    static_cast<CrashReporter*>(reporter)->OnEngineGraphicsInitialized();
}

void SessionStateChanged(void* reporter, int32_t state, uint64_t, uint64_t, uint64_t, int32_t)
{
    static_cast<CrashReporter*>(reporter)->OnSessionStateChanged(state);
}

void PlayerCleanup(void* reporter)
{
    static_cast<CrashReporter*>(reporter)->OnPlayerCleanup();
}

// Does nothing when a reporter exists, so the static registration, GetCrashReporter and
// RegisterCrashReportingModule can all come here and share one object.
void CreateCrashReporter(void*)
{
    if (s_CrashReporter == nullptr)
        s_CrashReporter = VZ_NEW_ALIGNED(CrashReporter, kMemCrashReporter, 16)();
}

void DestroyCrashReporter(void*)
{
    // The global is cleared before the delete, so GetCrashReporterPtr gives null while the
    // destructor is still unsubscribing.
    CrashReporter* reporter = s_CrashReporter;
    s_CrashReporter = nullptr;
    VZ_DELETE(reporter, kMemCrashReporter);
}

StaticInitRegistration s_Registration(&CreateCrashReporter, &DestroyCrashReporter);

// Gives an empty text for null, so the fields of a log record can be made into strings without a
// check at each use.
const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace

void SetPendingCrashImporter(PendingCrashImporter importer)
{
    s_PendingCrashImporter = importer;
}

CrashReporter* GetCrashReporterPtr()
{
    return s_CrashReporter;
}

// Creates the reporter on demand, where GetCrashReporterPtr gives null if there is none.
CrashReporter& GetCrashReporter()
{
    CreateCrashReporter(nullptr);
    return *s_CrashReporter;
}

void RegisterCrashReportingModule()
{
    CreateCrashReporter(nullptr);
}

// Subscribes at once but leaves m_Started false, so log messages are dropped until ApplySettings
// has started the service.
CrashReporter::CrashReporter() : m_Started(false), m_Enabled(false), m_GraphicsApi(0), m_GraphicsFlags(0)
{
    Subscribe();
}

CrashReporter::~CrashReporter()
{
    // Cleared first so that a message arriving during the removal returns early from OnLogMessage.
    // Repeats still waiting are not sent here; OnPlayerCleanup and the session changes do that.
    m_Started = false;
    UnsubscribeAll();
}

// Each registration carries this object as its user data, so each needs its match in
// UnsubscribeAll, with the same function and pointer. A callback left behind would reach a
// destroyed reporter.
void CrashReporter::Subscribe()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterPlayerInitEngineGraphics.Register(&EngineGraphicsInitialized, this);
    callbacks.analyticsSessionEvent.Register(&SessionStateChanged, this);
    callbacks.playerQuit.Register(&PlayerCleanup, this);
    callbacks.exitPlayMode.Register(&ResubscribeUnlessPlaying, this);
    callbacks.beforeEngineCleanup.Register(&Resubscribe, this);
    SubscribeLogHandler();
}

void CrashReporter::SubscribeLogHandler()
{
    // Always last in the list, so it sees every message as the others left it.
    CallbackArray<const LogRecord&, LogType, bool>& list = GetGlobalCallbacks().logCallbacks;
    // Removing and adding again is what moves an existing entry to the end. On the first call,
    // from Subscribe, there is nothing to remove.
    if (list.IsRegistered(&LogHandler, this))
        list.Unregister(&LogHandler, this);
    list.Register(&LogHandler, this);
}

void CrashReporter::UnsubscribeAll()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterPlayerInitEngineGraphics.Unregister(&EngineGraphicsInitialized, this);
    callbacks.analyticsSessionEvent.Unregister(&SessionStateChanged, this);
    callbacks.playerQuit.Unregister(&PlayerCleanup, this);
    callbacks.exitPlayMode.Unregister(&ResubscribeUnlessPlaying, this);
    callbacks.beforeEngineCleanup.Unregister(&Resubscribe, this);
    // Comes after the two resubscribe callbacks are gone, so they cannot put the log handler back.
    callbacks.logCallbacks.Unregister(&LogHandler, this);
}

// Also runs when a session starts. Without a settings object nothing changes, and a service not
// yet started stays that way.
void CrashReporter::OnEngineGraphicsInitialized()
{
    if (VuruzConnectSettings* settings = GetVuruzConnectSettingsPtr())
        ApplySettings(settings->m_CrashReportingSettings);
}

void CrashReporter::OnSessionStateChanged(int32_t state)
{
    if (state == kSessionStopped || state == kSessionPaused)
        FlushPendingExceptions();
    else if (state == kSessionStarted)
        OnEngineGraphicsInitialized();
}

void CrashReporter::OnPlayerCleanup()
{
    FlushPendingExceptions();
}

// Can run many times, as each started session applies the settings again. When they disable the
// service it returns early and keeps the old address, and OnLogMessage drops what comes in.
void CrashReporter::ApplySettings(const CrashReportingSettings& settings)
{
    m_Enabled = settings.GetEnabled();
    if (!m_Enabled)
        return;
    char url[2048];
    std::snprintf(url, sizeof(url), "%s/api/v2/projects/%s/reports", settings.m_EventUrl.c_str(),
                  AnalyticsDeviceInfo::GetCloudProjectId().c_str());
    m_UploadUrl = url;
    // An argument error is the scripts' business; the settings' size is simply not applied.
    ScriptingExceptionPtr ignored = nullptr;
    SetLogBufferSize(settings.m_LogBufferSize, &ignored);
    // Read here on the main thread: reports built on other threads must not ask the device.
    m_GraphicsApi = AnalyticsDeviceInfo::GetGraphicsApi();
    m_GraphicsFlags = AnalyticsDeviceInfo::GetGraphicsFlags();
    if (!m_Started)
    {
        // Needs the address and the graphics values set above, because the import uploads straight
        // away. m_Started follows it, so messages logged during the import are ignored and later
        // calls do not import again while it stays set.
        ImportPendingCrash();
        m_Started = true;
    }
}

// A size above kMaxSize leaves the buffer as it was, while kMaxSize itself is accepted. The error
// pointer may be null, and then the refusal is silent.
void CrashReporter::SetLogBufferSize(uint32_t size, ScriptingExceptionPtr* error)
{
    if (size > LogBuffer::kMaxSize)
    {
        if (error != nullptr)
            *error = CreateArgumentException("logBufferSize must be less than or equal to %d", static_cast<int>(LogBuffer::kMaxSize));
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_LogBuffer.SetSize(size);
}

// The message counts only when there is no type. An exception of one type with the same stack
// trace but changing texts, say "index 5" and then "index 7", therefore has one key, and the
// second is counted as a repeat under the first one's message.
Hash128 CrashReporter::ComputeExceptionKey(const core::string& type, const core::string& message, const core::string& stackTrace)
{
    core::string text = type.empty() ? message : type;
    text += stackTrace;
    Hash128 key;
    SpookyHash128(text.data(), text.size(), key);
    return key;
}

// An exception goes into a report and is not added to the log buffer; the other message types go
// only to the buffer.
void CrashReporter::OnLogMessage(const LogRecord& record, LogType type)
{
    if (!m_Started || !m_Enabled)
        return;
    if (type == kLogTypeException)
    {
        const core::string typeName = Text(record.extraText);
        const core::string message = Text(record.message);
        const core::string stackTrace = Text(record.strippedStacktrace);
        const Hash128 key = ComputeExceptionKey(typeName, message, stackTrace);
        bool shutOff = false;
        {
            // Held from the lookup to the insertion, so two threads with the same exception cannot
            // both take it for a new one.
            std::lock_guard<std::recursive_mutex> hold(m_Lock);
            auto found = m_PendingExceptions.find(key);
            bool overLimit = false;
            if (found == m_PendingExceptions.end())
            {
                CrashReport report;
                report.hasManagedException = true;
                report.SetManagedException(typeName, message, stackTrace);
                // Goes out with the counter at its initial 1, while the kept copy restarts at 0
                // and counts repeats only. Three equal exceptions give one upload with counter 1
                // and, at the next flush, one with counter 2, both under the same
                // client_report_id.
                SendReport(report, true);
                report.counter = 0;
                m_PendingExceptions.emplace(key, std::move(report));
            }
            else
            {
                overLimit = ++found->second.counter > kMaxRepeats;
            }
            // Both limits are inclusive: the repeat after kMaxRepeats, or the new entry after
            // kMaxPendingExceptions, shuts the service off. The entry just added is already part
            // of size().
            if (overLimit || m_PendingExceptions.size() > kMaxPendingExceptions)
            {
                // A run failing this often has said what it can; the service stays off until the next.
                FlushPendingExceptions();
                m_Started = false;
                shutOff = true;
            }
        }
        // Outside the lock: removal waits for log passes on other threads, which may be waiting for it.
        if (shutOff)
            UnsubscribeAll();
        return;
    }
    if (m_LogBuffer.GetSize() == 0)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // The frame is 0 when there is no time manager or the player is not playing.
    const int32_t frame = time != nullptr && IsPlaying() ? time->GetFrameCount() : 0;
    AddLogMessage(Text(record.message), AnalyticsClock::EpochMs(), frame, static_cast<int16_t>(type));
}

void CrashReporter::AddLogMessage(const char* message, uint64_t timestamp, int32_t frame, int16_t type)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_LogBuffer.Append(message, timestamp, frame, type);
}

// A known key gets the new value. Reports copy the metadata when they are sent, so a change also
// shows in repeats flushed later.
void CrashReporter::SetUserMetadata(const core::string& key, const core::string& value)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_UserMetadata[key] = value;
}

void CrashReporter::ClearUserMetadata()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_UserMetadata.clear();
}

// Returns the number of reports sent, not of the exceptions they count. An entry with counter 0
// had no repeat since its first upload and is skipped. The map ends up empty, so the next
// exception with a former key is sent at once as a new one.
uint32_t CrashReporter::FlushPendingExceptions()
{
    // The mutex has to be recursive: OnLogMessage calls here with it held, and SendReport below
    // takes it again in FillReport.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    uint32_t sent = 0;
    for (auto& entry : m_PendingExceptions)
    {
        if (entry.second.counter == 0)
            continue;
        SendReport(entry.second, true);
        entry.second.counter = 0;
        ++sent;
    }
    m_PendingExceptions.clear();
    return sent;
}

size_t CrashReporter::GetPendingExceptionCount()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_PendingExceptions.size();
}

// Leaves the report id, the counter and the exception or crash itself alone and refreshes the
// rest. A flushed report thus carries the time and device state of the flush, not those of the
// first exception.
void CrashReporter::FillReport(CrashReport& report, bool withLog)
{
    using namespace AnalyticsDeviceInfo;
    report.appBuild = GetBundleVersion();
    report.installMode = GetInstallMode();
    report.installStore = GetInstallStore();
    report.name = GetAppName();
    report.version = GetAppVersion();
    report.buildGuid = GetBuildGuid();
    GetBuildTags(report.buildTags);
    report.clientTs = AnalyticsClock::EpochMs();
    report.userId = GetCloudUserId();
    report.debugDevice = IsDebugBuild();
    report.cpu = GetProcessorType();
    report.cpuCount = static_cast<int32_t>(GetProcessorCount());
    report.cpuFreq = static_cast<int32_t>(GetProcessorFrequency());
    report.deviceInfoFlags = GetApplicationFlags();
    report.deviceModel = GetDeviceModel();
    report.deviceRam = static_cast<int32_t>(GetPhysicalMemoryMB());
    report.screenSize = GetScreenSize();
    report.screenDpi = static_cast<int32_t>(GetScreenDPI());
    report.refreshRate = GetScreenRefreshRate();
    report.sensorFlags = GetSensorFlags();
    report.systemLanguage = GetSystemLanguage();
    report.deviceType = 1;
    report.deviceVram = static_cast<int32_t>(GetGraphicsMemoryMB());
    report.enabledVrDevices = GetVRDevices();
    report.gpuApi = m_GraphicsApi;
    report.gpuCaps = m_GraphicsFlags;
    report.gpuCopyTextureSupport = GetCopyTextureSupport();
    report.gpuDeviceId = GetGraphicsDeviceId();
    report.gpuVendorId = GetGraphicsVendorId();
    report.gpuDriver = GetGraphicsDriver();
    report.gpuMaxCubemapSize = GetMaxCubemapSize();
    report.gpuMaxTextureSize = GetMaxTextureSize();
    report.gfx = GetGraphicsName();
    report.gpuRenderTextureSupport = GetRenderTargetSupport();
    report.gpuShaderCaps = GetShaderLevel();
    report.gpuSupportedRenderTargetCount = GetRenderTargetCount();
    report.gpuTextureFormatSupport = GetTextureFormatSupport();
    report.gpuVendor = GetGraphicsVendor();
    report.gpuVersion = GetGraphicsVersion();
    report.isEditor = false;
    report.isFullscreen = IsFullscreen();
    report.isWsarRemote = false;
    report.isArApp = IsARPluginLoaded();
    report.localProjectId = GetLocalProjectId();
    report.osFamily = GetOperatingSystemFamily();
    report.os = GetOSVersion();
    report.platform = GetPlatformName();
    report.platformId = GetPlatformId();
    report.appId = GetCloudProjectId();
    report.screenOrientation = GetScreenOrientation();
    report.scriptingBackend = "VO2ROD";
    report.sessionId = GetCurrentSessionId();
    report.sdkVer = GetEngineVersion();
    report.sdkVerFull = GetVuruzVersionUnderscoreRevision();
    report.vrDeviceName = GetXRDeviceName();
    report.vrDeviceModel = GetXRDeviceModel();
    if (withLog)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        report.logMessages = m_LogBuffer.GetEntries();
        // A flushed report was already filled at its first upload; without this its metadata would
        // be listed twice.
        report.userMetadata.clear();
        for (const auto& pair : m_UserMetadata)
            report.userMetadata.push_back({pair.first, pair.second});
    }
}

// Passes no pending file, so Upload attaches no download handler.
void CrashReporter::SendReport(CrashReport& report, bool withLog)
{
    FillReport(report, withLog);
    Upload(report.ToJson(), core::string());
}

void CrashReporter::Upload(const core::string& json, const core::string& pendingFile)
{
    PrintfConsole("Uploading Crash Report\n");
    UploadHandlerRaw* upload = UploadHandlerRaw::Create(nullptr, json.data(), json.size());
    upload->SetContentType(kJsonContentType);
    VuruzWebRequest* request = VuruzWebRequest::Create();
    if (request->IsModifiable())
    {
        request->SetUrl(m_UploadUrl);
        request->SetMethod(VuruzWebRequest::kMethodPost);
        request->SetRequestHeader("Content-Type", kJsonContentType, true);
    }
    // The reference from Create is given up as soon as the request has the handler; the download
    // handler below is treated the same way.
    request->SetUploadHandler(upload);
    upload->Release();
    if (!pendingFile.empty())
    {
        PendingCrashUploadHandler* download = PendingCrashUploadHandler::Create(request, pendingFile);
        request->SetDownloadHandler(download);
        download->Release();
    }
    // The request finishes on its own; only a pending crash's upload looks at the answer.
    request->Send();
    // Nothing here waits for the result, so this reference is dropped while the request may still
    // be running.
    request->Release();
}

// The importer fills in the file name and hands over the report, which is deleted here under
// kMemCrashReporter and so must be allocated with that label. A null report means there is nothing
// to upload.
void CrashReporter::ImportPendingCrash()
{
    if (s_PendingCrashImporter == nullptr)
        return;
    core::string pendingFile;
    CrashReport* report = s_PendingCrashImporter(pendingFile);
    if (report == nullptr)
        return;
    // False keeps the log and metadata the importer put into the report, which this run's would
    // otherwise replace.
    FillReport(*report, false);
    Upload(report->ToJson(), pendingFile);
    VZ_DELETE(report, kMemCrashReporter);
}
