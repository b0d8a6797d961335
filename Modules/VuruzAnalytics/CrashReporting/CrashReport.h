#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// One failure as the crash-reporting endpoint takes it: a logged managed exception or the native
// crash of the previous run, with the build, device and session it happened on, the recent log and
// the user's metadata. Members are declared in the order the JSON gives them.
class CrashReport
{
public:
    static constexpr size_t kMaxThreads = 1024;
    static constexpr size_t kMaxFrames = 2048;
    static constexpr size_t kMaxMessageBytes = 1024;
    static constexpr size_t kMaxStackTraceBytes = 0xffff;

    struct ManagedException
    {
        core::string type;
        core::string message;
        core::string stackTrace;
    };
    struct Frame
    {
        core::string imageUuid;
        core::string imageName;
        uint64_t imageBaseAddress = 0;
        core::string pdbName;
        bool isUserImage = false;
        uint64_t absolutePc = 0;
        uint64_t relativePc = 0;
        bool managed = false;
        core::string managedFrameDesc;
    };
    struct Thread
    {
        int32_t number = 0;
        core::string name;
        bool crashed = false;
        std::vector<Frame> frames;
    };
    struct NativeCrash
    {
        NativeCrash() = default;
        NativeCrash(const core::string& name, const core::string& code, uint64_t address, uint64_t pc);

        core::string signalName;
        core::string signalCode;
        uint64_t signalAddress = 0;
        uint64_t signalPc = 0;
        std::vector<Thread> threads;
    };
    struct LogEntry
    {
        LogEntry() = default;
        // The message keeps at most its first kMaxMessageBytes bytes.
        LogEntry(const core::string& text, uint64_t timestamp, int32_t frameCount, int16_t logType);

        core::string message;
        uint64_t ts = 0;
        int32_t frame = 0;
        int16_t type = 0;
    };
    struct MetadataEntry
    {
        core::string key;
        core::string value;
    };

    // Everything empty or zero, "counter" 1 and a fresh "client_report_id".
    CrashReport();

    // False and nothing changed once the limit is held.
    static bool AddThread(NativeCrash& crash, const Thread& thread);
    static bool AddFrame(Thread& thread, const Frame& frame);
    static void ReplaceThreads(NativeCrash& crash, const Thread* begin, const Thread* end);

    // The three texts, with the message and stack-trace cuts; the presence flag is the caller's.
    void SetManagedException(const core::string& type, const core::string& message, const core::string& stackTrace);
    void SetExceptionType(const core::string& type) { managedException.type = type; }
    void SetExceptionMessage(const core::string& message);
    void SetExceptionStackTrace(const core::string& stackTrace);

    void ClearUserMetadata() { std::vector<MetadataEntry>().swap(userMetadata); }

    // The compact JSON text.
    core::string ToJson() const;

    core::string appBuild;
    core::string installMode;
    core::string installStore;
    core::string name;
    core::string version;
    core::string buildGuid;
    std::vector<core::string> buildTags;
    core::string clientReportId;
    uint64_t clientTs = 0;
    core::string userId;
    bool debugDevice = false;
    core::string cpu;
    int32_t cpuCount = 0;
    int32_t cpuFreq = 0;
    uint32_t deviceInfoFlags = 0;
    core::string deviceModel;
    int32_t deviceRam = 0;
    core::string screenSize;
    int32_t screenDpi = 0;
    int32_t refreshRate = 0;
    uint32_t sensorFlags = 0;
    core::string systemLanguage;
    int32_t deviceType = 0;
    int32_t deviceVram = 0;
    std::vector<core::string> enabledVrDevices;
    uint32_t gpuApi = 0;
    uint32_t gpuCaps = 0;
    uint32_t gpuCopyTextureSupport = 0;
    int32_t gpuDeviceId = 0;
    int32_t gpuVendorId = 0;
    core::string gpuDriver;
    int32_t gpuMaxCubemapSize = 0;
    int32_t gpuMaxTextureSize = 0;
    core::string gfx;
    uint32_t gpuRenderTextureSupport = 0;
    uint32_t gpuShaderCaps = 0;
    int32_t gpuSupportedRenderTargetCount = 0;
    uint32_t gpuTextureFormatSupport = 0;
    core::string gpuVendor;
    core::string gpuVersion;
    bool isEditor = false;
    bool isFullscreen = false;
    bool isWsarRemote = false;
    bool isArApp = false;
    core::string localProjectId;
    int32_t osFamily = 0;
    core::string os;
    core::string platform;
    uint32_t platformId = 0;
    core::string appId;
    int32_t screenOrientation = 0;
    core::string scriptingBackend;
    uint64_t sessionId = 0;
    core::string sdkVer;
    core::string sdkVerFull;
    core::string vrDeviceName;
    core::string vrDeviceModel;
    uint32_t counter = 1;
    bool hasManagedException = false;
    ManagedException managedException;
    bool hasNativeCrash = false;
    NativeCrash nativeCrash;
    std::vector<LogEntry> logMessages;
    std::vector<MetadataEntry> userMetadata;
};
