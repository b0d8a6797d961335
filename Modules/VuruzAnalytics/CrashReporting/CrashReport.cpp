/*
 * Turns a filled-in CrashReport into compact JSON text and applies the size limits on the way in.
 * The constructor gives the report its id; the setters, the LogEntry constructor and the Add
 * functions cut or refuse what is too large, so ToJson applies no limits of its own. ToJson walks
 * the members in a fixed order through a ReportPrinter, with WriteThread and WriteFrame nesting
 * the threads and frames of a native crash. Each call makes its own printer, so calls share no
 * state.
 */
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include <cstring>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Modules/JSONSerialize/JsonTempAllocator.h"
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"
#include "Runtime/Math/GUIDGenerator.h"

namespace
{
using VuruzEngine::Analytics::AnalyticsRecordPrinter;

// The limit counts bytes, so text with multi-byte characters keeps fewer characters than that.
// Text of exactly the limit is left alone.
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
        // Puts four bytes together lowest first. The casts come before the shifts because a byte
        // would otherwise widen to a signed int, which a top byte of 0x80 or more would overflow
        // at the shift by 24.
        const uint32_t value = static_cast<uint32_t>(bytes[word * 4]) | static_cast<uint32_t>(bytes[word * 4 + 1]) << 8 |
                               static_cast<uint32_t>(bytes[word * 4 + 2]) << 16 |
                               static_cast<uint32_t>(bytes[word * 4 + 3]) << 24;
        // Bytes 12 34 56 78 (hex) make the word 0x78563412, and reading its nibbles from the low
        // end gives "21436587".
        for (int nibble = 0; nibble < 8; ++nibble)
            text[word * 8 + nibble] = kDigits[(value >> (nibble * 4)) & 0xf];
    }
    // The length is passed explicitly because the array has no terminating zero.
    return core::string(text, 32);
}

// The report has a fixed shape, so it is printed member by member as it goes instead of being built
// as a document first: the text is the same, without a node and a copied key per member. The text and
// the printer's nesting start in a block on the stack; a large report spills into temporary memory.
class ReportPrinter
{
public:
    // The 8 is the nesting depth handed to the printer. The deepest path takes six levels: the
    // report, native_crash, the threads array, a thread, the frames array and a frame.
    ReportPrinter()
        : m_Pool(m_Block, sizeof(m_Block), 64 * 1024, &JsonTempAllocator::Shared()), m_Buffer(&m_Pool, 2048),
          m_Printer(m_Buffer, &m_Pool, 8)
    {
    }

    // N includes the literal's terminating zero, so "name" arrives as char[5] and is written with
    // length 4. Pass only literals: a larger char array would be written at its full size less
    // one.
    template <size_t N> void Key(const char (&name)[N]) { m_Printer.Key(name, static_cast<rapidjson::SizeType>(N - 1)); }
    // As a document would hold it: text after a zero byte is not part of a string member.
    void Text(const core::string& text)
    {
        const size_t length = AnalyticsRecordPrinter::VisibleLength(text.data(), text.size());
        m_Printer.String(text.data(), static_cast<rapidjson::SizeType>(length));
    }
    // Any non-zero byte is true, also one that is not a well-formed bool.
    void Flag(const bool& value)
    {
        // The byte is copied out, and the value taken by reference, because the compiler may
        // assume that a bool holds only 0 or 1 and reduce a direct test accordingly.
        uint8_t byte;
        std::memcpy(&byte, &value, 1);
        m_Printer.Bool(byte != 0);
    }
    void Int(int32_t value) { m_Printer.Int(value); }
    void Uint(uint32_t value) { m_Printer.Uint(value); }
    // 64-bit values go out as signed decimals, as the endpoint reads them.
    void Signed64(uint64_t value) { m_Printer.Int64(static_cast<int64_t>(value)); }

    template <size_t N> void Text(const char (&name)[N], const core::string& text)
    {
        Key(name);
        Text(text);
    }
    template <size_t N> void Flag(const char (&name)[N], const bool& value)
    {
        Key(name);
        Flag(value);
    }
    template <size_t N> void Int(const char (&name)[N], int32_t value)
    {
        Key(name);
        Int(value);
    }
    template <size_t N> void Uint(const char (&name)[N], uint32_t value)
    {
        Key(name);
        Uint(value);
    }
    template <size_t N> void Signed64(const char (&name)[N], uint64_t value)
    {
        Key(name);
        Signed64(value);
    }
    // An empty list still gives its key, with an empty array.
    template <size_t N> void TextList(const char (&name)[N], const std::vector<core::string>& list)
    {
        Key(name);
        m_Printer.StartArray();
        for (const core::string& text : list)
            Text(text);
        m_Printer.EndArray();
    }
    // The body runs at once, between the braces, and writes through the same printer. It must
    // leave complete key and value pairs and close whatever it opens, or the nesting breaks for
    // the members that follow.
    template <size_t N, class Body> void Object(const char (&name)[N], const Body& body)
    {
        Key(name);
        m_Printer.StartObject();
        body();
        m_Printer.EndObject();
    }
    // Calls the body once per element, in vector order, each inside its own braces; the body
    // writes only the members. An empty vector gives an empty array.
    template <size_t N, class Element, class Body>
    void Objects(const char (&name)[N], const std::vector<Element>& elements, const Body& body)
    {
        Key(name);
        m_Printer.StartArray();
        for (const Element& element : elements)
        {
            m_Printer.StartObject();
            body(element);
            m_Printer.EndObject();
        }
        m_Printer.EndArray();
    }

    void StartObject() { m_Printer.StartObject(); }
    void EndObject() { m_Printer.EndObject(); }
    // Copies the text out, since the buffer goes away with the printer. Call it after the last
    // EndObject, when the text is complete.
    void Output(core::string& text) const { text.assign(m_Buffer.GetString(), m_Buffer.GetSize()); }

private:
    typedef AnalyticsRecordPrinter::Pool Pool;
    typedef AnalyticsRecordPrinter::Buffer Buffer;

    // The order of these four members matters: each of the last three is built on the one before
    // it, and destruction runs the other way. The pool also keeps the address of this block, so a
    // printer has to stay where it was made.
    char m_Block[4096];
    Pool m_Pool;
    Buffer m_Buffer;
    AnalyticsRecordPrinter::Writer m_Printer;
};

void WriteFrame(ReportPrinter& out, const CrashReport::Frame& frame)
{
    out.Text("image_uuid", frame.imageUuid);
    out.Text("image_name", frame.imageName);
    // Addresses with the top bit set come out negative: 0xffffffffffffffff is written as -1.
    out.Signed64("image_base_address", frame.imageBaseAddress);
    out.Text("pdb_name", frame.pdbName);
    out.Flag("is_user_image", frame.isUserImage);
    out.Signed64("absolute_pc", frame.absolutePc);
    out.Signed64("relative_pc", frame.relativePc);
    out.Flag("managed", frame.managed);
    out.Text("managed_frame_desc", frame.managedFrameDesc);
}

void WriteThread(ReportPrinter& out, const CrashReport::Thread& thread)
{
    // The cast wraps a negative number: -1 is written as 4294967295.
    out.Uint("number", static_cast<uint32_t>(thread.number));
    out.Text("name", thread.name);
    out.Flag("crashed", thread.crashed);
    out.Objects("frames", thread.frames, [&](const CrashReport::Frame& frame) { WriteFrame(out, frame); });
}
} // namespace

CrashReport::NativeCrash::NativeCrash(const core::string& name, const core::string& code, uint64_t address, uint64_t pc)
    : signalName(name), signalCode(code), signalAddress(address), signalPc(pc)
{
}

CrashReport::LogEntry::LogEntry(const core::string& text, uint64_t timestamp, int32_t frameCount, int16_t logType)
    : message(text), ts(timestamp), frame(frameCount), type(logType)
{
    // The cut is made on the member, so the caller's text stays whole.
    Cut(message, kMaxMessageBytes);
}

CrashReport::CrashReport() : clientReportId(NewReportId())
{
}

bool CrashReport::AddThread(NativeCrash& crash, const Thread& thread)
{
    // With 1023 threads held, one more is copied in; with 1024 the call is refused. A caller that
    // ignores the result simply loses the extra threads.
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

// Drops the threads held before and copies the range, without the kMaxThreads check of AddThread.
// An empty range leaves no threads. The range must not point into the crash's own thread list, as
// assign does not allow that.
void CrashReport::ReplaceThreads(NativeCrash& crash, const Thread* begin, const Thread* end)
{
    crash.threads.assign(begin, end);
}

// Goes through the single setters so that the cuts are made in one place. The type is stored at
// full length.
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
    // Keeps the first 65535 bytes, so a longer trace loses its end.
    Cut(managedException.stackTrace, kMaxStackTraceBytes);
}

// Changes nothing in the report, so it can be called again after members change. The order of the
// calls below is the order of the keys in the text.
core::string CrashReport::ToJson() const
{
    ReportPrinter out;
    out.StartObject();
    out.Text("app_build", appBuild);
    out.Text("install_mode", installMode);
    out.Text("install_store", installStore);
    out.Text("name", name);
    out.Text("version", version);
    out.Text("build_guid", buildGuid);
    out.TextList("build_tags", buildTags);
    out.Text("client_report_id", clientReportId);
    out.Signed64("client_ts", clientTs);
    out.Text("userid", userId);
    out.Flag("debug_device", debugDevice);
    out.Text("cpu", cpu);
    out.Int("cpu_count", cpuCount);
    out.Int("cpu_freq", cpuFreq);
    out.Uint("device_info_flags", deviceInfoFlags);
    out.Text("device_model", deviceModel);
    out.Int("device_ram", deviceRam);
    out.Text("screen_size", screenSize);
    out.Int("screen_dpi", screenDpi);
    out.Int("refresh_rate", refreshRate);
    out.Uint("sensor_flags", sensorFlags);
    out.Text("system_language", systemLanguage);
    out.Int("device_type", deviceType);
    out.Int("device_vram", deviceVram);
    out.TextList("enabled_vr_devices", enabledVrDevices);
    out.Uint("gpu_api", gpuApi);
    out.Uint("gpu_caps", gpuCaps);
    out.Uint("gpu_copy_texture_support", gpuCopyTextureSupport);
    out.Int("gpu_device_id", gpuDeviceId);
    out.Int("gpu_vendor_id", gpuVendorId);
    out.Text("gpu_driver", gpuDriver);
    out.Int("gpu_max_cubemap_size", gpuMaxCubemapSize);
    out.Int("gpu_max_texture_size", gpuMaxTextureSize);
    out.Text("gfx", gfx);
    out.Uint("gpu_render_texture_support", gpuRenderTextureSupport);
    out.Uint("gpu_shader_caps", gpuShaderCaps);
    out.Int("gpu_supported_render_target_count", gpuSupportedRenderTargetCount);
    out.Uint("gpu_texture_format_support", gpuTextureFormatSupport);
    out.Text("gpu_vendor", gpuVendor);
    out.Text("gpu_version", gpuVersion);
    out.Flag("is_editor", isEditor);
    out.Flag("is_fullscreen", isFullscreen);
    out.Flag("is_wsar_remote", isWsarRemote);
    out.Flag("is_ar_app", isArApp);
    out.Text("localprojectid", localProjectId);
    out.Int("os_family", osFamily);
    out.Text("os", os);
    out.Text("platform", platform);
    out.Uint("platformid", platformId);
    out.Text("appid", appId);
    out.Int("screen_orientation", screenOrientation);
    out.Text("scripting_backend", scriptingBackend);
    out.Signed64("sessionid", sessionId);
    out.Text("sdk_ver", sdkVer);
    out.Text("sdk_ver_full", sdkVerFull);
    out.Text("vr_device_name", vrDeviceName);
    out.Text("vr_device_model", vrDeviceModel);
    out.Uint("counter", counter);
    // Without the flag the key is left out altogether, even if the exception's texts are filled.
    // The native crash below follows the same rule.
    if (hasManagedException)
        out.Object("managed_exception", [&] {
            out.Text("type", managedException.type);
            out.Text("message", managedException.message);
            out.Text("stack_trace", managedException.stackTrace);
        });
    if (hasNativeCrash)
        out.Object("native_crash", [&] {
            out.Text("signal_name", nativeCrash.signalName);
            out.Text("signal_code", nativeCrash.signalCode);
            out.Signed64("signal_address", nativeCrash.signalAddress);
            out.Signed64("signal_pc", nativeCrash.signalPc);
            out.Objects("threads", nativeCrash.threads, [&](const Thread& thread) { WriteThread(out, thread); });
        });
    // Unlike the two optional objects above, the log and the metadata are written in every report,
    // as empty arrays when there is nothing in them.
    out.Objects("log_messages", logMessages, [&](const LogEntry& entry) {
        out.Text("message", entry.message);
        out.Signed64("ts", entry.ts);
        // Written unsigned like the thread number, while the 16-bit type below keeps its sign.
        out.Uint("frame", static_cast<uint32_t>(entry.frame));
        out.Int("type", entry.type);
    });
    out.Objects("user_metadata", userMetadata, [&](const MetadataEntry& entry) {
        out.Text("key", entry.key);
        out.Text("value", entry.value);
    });
    out.EndObject();
    core::string text;
    out.Output(text);
    return text;
}
