#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Math/GUIDGenerator.h"

namespace
{
void Cut(core::string& text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
}

// Each word's hex digits lowest nibble first, the report service's form of a GUID.
core::string NewReportId()
{
    uint8_t bytes[16];
    GenerateGUID(bytes);
    static const char kDigits[] = "0123456789abcdef";
    char text[32];
    for (int word = 0; word < 4; ++word)
    {
        const uint32_t value = static_cast<uint32_t>(bytes[word * 4]) | static_cast<uint32_t>(bytes[word * 4 + 1]) << 8 |
                               static_cast<uint32_t>(bytes[word * 4 + 2]) << 16 |
                               static_cast<uint32_t>(bytes[word * 4 + 3]) << 24;
        for (int nibble = 0; nibble < 8; ++nibble)
            text[word * 8 + nibble] = kDigits[(value >> (nibble * 4)) & 0xf];
    }
    return core::string(text, 32);
}

// 64-bit values go out as signed decimals, as the endpoint reads them.
void Write64(JSONWrite& writer, uint64_t value, const char* name)
{
    writer.Transfer(static_cast<int64_t>(value), name);
}

void WriteStringList(JSONWrite& writer, const std::vector<core::string>& list, const char* name)
{
    writer.TransferArray(list, name);
}

template <class Body>
void WriteObject(JSONWrite& writer, const char* name, const Body& body)
{
    JSONWrite::Field field;
    if (!writer.BeginField(field, 0))
        return;
    body();
    writer.EndField(field, name);
}

template <class Element, class Body>
void WriteObjects(JSONWrite& writer, const std::vector<Element>& elements, const char* name, const Body& body)
{
    JSONWrite::Field field;
    if (!writer.BeginField(field, 0))
        return;
    writer.GetCurrentNode()->SetArray();
    for (const Element& element : elements)
        WriteObject(writer, "data", [&] { body(element); });
    writer.EndField(field, name);
}

void WriteFrame(JSONWrite& writer, const CrashReport::Frame& frame)
{
    writer.Transfer(frame.imageUuid, "image_uuid");
    writer.Transfer(frame.imageName, "image_name");
    Write64(writer, frame.imageBaseAddress, "image_base_address");
    writer.Transfer(frame.pdbName, "pdb_name");
    writer.Transfer(frame.isUserImage, "is_user_image");
    Write64(writer, frame.absolutePc, "absolute_pc");
    Write64(writer, frame.relativePc, "relative_pc");
    writer.Transfer(frame.managed, "managed");
    writer.Transfer(frame.managedFrameDesc, "managed_frame_desc");
}

void WriteThread(JSONWrite& writer, const CrashReport::Thread& thread)
{
    writer.Transfer(static_cast<uint32_t>(thread.number), "number");
    writer.Transfer(thread.name, "name");
    writer.Transfer(thread.crashed, "crashed");
    WriteObjects(writer, thread.frames, "frames", [&](const CrashReport::Frame& frame) { WriteFrame(writer, frame); });
}
} // namespace

CrashReport::NativeCrash::NativeCrash(const core::string& name, const core::string& code, uint64_t address, uint64_t pc)
    : signalName(name), signalCode(code), signalAddress(address), signalPc(pc)
{
}

CrashReport::LogEntry::LogEntry(const core::string& text, uint64_t timestamp, int32_t frameCount, int16_t logType)
    : message(text), ts(timestamp), frame(frameCount), type(logType)
{
    Cut(message, kMaxMessageBytes);
}

CrashReport::CrashReport() : clientReportId(NewReportId())
{
}

bool CrashReport::AddThread(NativeCrash& crash, const Thread& thread)
{
    if (crash.threads.size() >= kMaxThreads)
        return false;
    crash.threads.push_back(thread);
    return true;
}

bool CrashReport::AddFrame(Thread& thread, const Frame& frame)
{
    if (thread.frames.size() >= kMaxFrames)
        return false;
    thread.frames.push_back(frame);
    return true;
}

void CrashReport::ReplaceThreads(NativeCrash& crash, const Thread* begin, const Thread* end)
{
    crash.threads.assign(begin, end);
}

void CrashReport::SetManagedException(const core::string& type, const core::string& message, const core::string& stackTrace)
{
    SetExceptionType(type);
    SetExceptionMessage(message);
    SetExceptionStackTrace(stackTrace);
}

void CrashReport::SetExceptionMessage(const core::string& message)
{
    managedException.message = message;
    Cut(managedException.message, kMaxMessageBytes);
}

void CrashReport::SetExceptionStackTrace(const core::string& stackTrace)
{
    managedException.stackTrace = stackTrace;
    Cut(managedException.stackTrace, kMaxStackTraceBytes);
}

core::string CrashReport::ToJson() const
{
    JSONWrite writer(0);
    writer.Transfer(appBuild, "app_build");
    writer.Transfer(installMode, "install_mode");
    writer.Transfer(installStore, "install_store");
    writer.Transfer(name, "name");
    writer.Transfer(version, "version");
    writer.Transfer(buildGuid, "build_guid");
    WriteStringList(writer, buildTags, "build_tags");
    writer.Transfer(clientReportId, "client_report_id");
    Write64(writer, clientTs, "client_ts");
    writer.Transfer(userId, "userid");
    writer.Transfer(debugDevice, "debug_device");
    writer.Transfer(cpu, "cpu");
    writer.Transfer(cpuCount, "cpu_count");
    writer.Transfer(cpuFreq, "cpu_freq");
    writer.Transfer(deviceInfoFlags, "device_info_flags");
    writer.Transfer(deviceModel, "device_model");
    writer.Transfer(deviceRam, "device_ram");
    writer.Transfer(screenSize, "screen_size");
    writer.Transfer(screenDpi, "screen_dpi");
    writer.Transfer(refreshRate, "refresh_rate");
    writer.Transfer(sensorFlags, "sensor_flags");
    writer.Transfer(systemLanguage, "system_language");
    writer.Transfer(deviceType, "device_type");
    writer.Transfer(deviceVram, "device_vram");
    WriteStringList(writer, enabledVrDevices, "enabled_vr_devices");
    writer.Transfer(gpuApi, "gpu_api");
    writer.Transfer(gpuCaps, "gpu_caps");
    writer.Transfer(gpuCopyTextureSupport, "gpu_copy_texture_support");
    writer.Transfer(gpuDeviceId, "gpu_device_id");
    writer.Transfer(gpuVendorId, "gpu_vendor_id");
    writer.Transfer(gpuDriver, "gpu_driver");
    writer.Transfer(gpuMaxCubemapSize, "gpu_max_cubemap_size");
    writer.Transfer(gpuMaxTextureSize, "gpu_max_texture_size");
    writer.Transfer(gfx, "gfx");
    writer.Transfer(gpuRenderTextureSupport, "gpu_render_texture_support");
    writer.Transfer(gpuShaderCaps, "gpu_shader_caps");
    writer.Transfer(gpuSupportedRenderTargetCount, "gpu_supported_render_target_count");
    writer.Transfer(gpuTextureFormatSupport, "gpu_texture_format_support");
    writer.Transfer(gpuVendor, "gpu_vendor");
    writer.Transfer(gpuVersion, "gpu_version");
    writer.Transfer(isEditor, "is_editor");
    writer.Transfer(isFullscreen, "is_fullscreen");
    writer.Transfer(isWsarRemote, "is_wsar_remote");
    writer.Transfer(isArApp, "is_ar_app");
    writer.Transfer(localProjectId, "localprojectid");
    writer.Transfer(osFamily, "os_family");
    writer.Transfer(os, "os");
    writer.Transfer(platform, "platform");
    writer.Transfer(platformId, "platformid");
    writer.Transfer(appId, "appid");
    writer.Transfer(screenOrientation, "screen_orientation");
    writer.Transfer(scriptingBackend, "scripting_backend");
    Write64(writer, sessionId, "sessionid");
    writer.Transfer(sdkVer, "sdk_ver");
    writer.Transfer(sdkVerFull, "sdk_ver_full");
    writer.Transfer(vrDeviceName, "vr_device_name");
    writer.Transfer(vrDeviceModel, "vr_device_model");
    writer.Transfer(counter, "counter");
    if (hasManagedException)
        WriteObject(writer, "managed_exception", [&] {
            writer.Transfer(managedException.type, "type");
            writer.Transfer(managedException.message, "message");
            writer.Transfer(managedException.stackTrace, "stack_trace");
        });
    if (hasNativeCrash)
        WriteObject(writer, "native_crash", [&] {
            writer.Transfer(nativeCrash.signalName, "signal_name");
            writer.Transfer(nativeCrash.signalCode, "signal_code");
            Write64(writer, nativeCrash.signalAddress, "signal_address");
            Write64(writer, nativeCrash.signalPc, "signal_pc");
            WriteObjects(writer, nativeCrash.threads, "threads", [&](const Thread& thread) { WriteThread(writer, thread); });
        });
    WriteObjects(writer, logMessages, "log_messages", [&](const LogEntry& entry) {
        writer.Transfer(entry.message, "message");
        Write64(writer, entry.ts, "ts");
        writer.Transfer(static_cast<uint32_t>(entry.frame), "frame");
        writer.Transfer(entry.type, "type");
    });
    WriteObjects(writer, userMetadata, "user_metadata", [&](const MetadataEntry& entry) {
        writer.Transfer(entry.key, "key");
        writer.Transfer(entry.value, "value");
    });
    core::string text;
    writer.OutputToString(text);
    return text;
}
