/*
 * Works across two runs of the application. In the first, InstallCrashCallback prepares the live
 * report's path and KeepCrashManagedException the exception texts, so that WriteCrashExtras finds
 * them ready behind atomic flags at crash time and appends its records to the file. In a later run
 * ConvertPendingCrashReport reads the pending copy, parses it and builds a CrashReport, looking up
 * each frame in the report's images. A record is written by running its field writer twice: first
 * to count the body's bytes for the header, then to write them.
 */
#include "PlatformDependent/iPhonePlayer/CrashReporterGlue.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/CrashReportFields.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"
#include "Platform/Foundation/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
std::atomic<bool> s_CallbackInstalled{false};
// Kept as a C string when the callback is installed: the crash callback must not allocate.
char* s_LiveReportPath = nullptr;

// Heap copies, published by the flag: the crash callback reads them without a lock.
std::atomic<bool> s_HasManagedException{false};
char* s_ExceptionType = nullptr;
char* s_ExceptionMessage = nullptr;
char* s_ExceptionStackTrace = nullptr;

// A null text is stored as an empty one, so the callback need not treat a missing message or stack
// trace apart.
char* CopyOrEmpty(const char* text)
{
    return strdup(text != nullptr ? text : "");
}

void WriteToStandardError(const char* text)
{
    (void)!write(STDERR_FILENO, text, strlen(text));
}

size_t WriteUserMetadataFields(int fd, const core::string& key, const core::string& value)
{
    return WriteStringField(fd, 1, key.c_str(), key.size()) + WriteStringField(fd, 2, value.c_str(), value.size());
}

// The byte count stands ahead of the body, so the counting pass with descriptor -1 has to come
// first. Both passes need the same unchanged entry, or the header would announce a wrong length.
void WriteLogRecord(int fd, const CrashReporterLogBuffer::Slot& entry)
{
    WriteMessageHeader(fd, kCrashReportLogMessage, WriteLogEntryFields(-1, entry));
    WriteLogEntryFields(fd, entry);
}

// Appends the file to data in blocks: 20000 bytes arrive as 16384 and 3616. On failure data can
// already hold part of the file, so the caller has to go by the result.
bool ReadWholeFile(const core::string& path, std::vector<uint8_t>& data, core::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = strerror(errno);
        return false;
    }
    uint8_t buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart and has
    // to be asked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        error = "read error";
    return !failed;
}

core::string ToCore(const std::string& text)
{
    return core::string(text.data(), text.size());
}
} // namespace

core::string GetCrashReportsDirectory()
{
    return ShellCachesPath() + "/CrashReports";
}

core::string GetLiveCrashReportPath()
{
    const char* identifier = GetBundleIdentifier();
    const std::string path =
        PlatformCrashReporter::LiveReportPathFor(ShellCachesPath().c_str(), identifier != nullptr ? identifier : "");
    return ToCore(path);
}

void InstallCrashCallback()
{
    if (s_CallbackInstalled.load())
    {
        SystemLog("Crash callback already added!");
        return;
    }
    const core::string path = GetLiveCrashReportPath();
    s_LiveReportPath = strdup(path.c_str());
    PlatformCrashReporter& reporter = PlatformCrashReporter::Shared();
    reporter.SetLiveReportPath(s_LiveReportPath);
    CrashReporterCallbacks callbacks = {0, nullptr, &WriteCrashExtras};
    reporter.SetCrashCallbacks(&callbacks);
    // Stored after the path and the registration: WriteCrashExtras returns at once while this is
    // false, so a crash during installation adds nothing.
    s_CallbackInstalled.store(true);
}

void KeepCrashManagedException(const char* type, const char* message, const char* stackTrace)
{
    // Filled at most once, just before the process stops; a second report keeps the first.
    if (s_HasManagedException.load())
        return;
    s_ExceptionType = CopyOrEmpty(type);
    s_ExceptionMessage = CopyOrEmpty(message);
    s_ExceptionStackTrace = CopyOrEmpty(stackTrace);
    // Publishes the three texts: a callback that sees true also sees the pointers stored above.
    // Set any earlier, it could let a crash in between write fields that are not filled yet.
    s_HasManagedException.store(true);
}

size_t WriteManagedExceptionFields(int fd, const char* type, const char* message, const char* stackTrace)
{
    // C++ leaves open which operand of the sum is evaluated first. The fields carry their numbers,
    // so a protobuf reader takes them in either order, and the count is the same.
    return WriteStringField(fd, 1, type) + WriteStringField(fd, 2, message) + WriteStringField(fd, 3, stackTrace);
}

size_t WriteLogEntryFields(int fd, const CrashReporterLogBuffer::Slot& entry)
{
    size_t count = WriteStringField(fd, 1, entry.message, entry.length);
    count += WriteVarintField(fd, 2, entry.ts);
    count += WriteVarintField(fd, 3, static_cast<uint32_t>(entry.frame));
    // The casts keep a negative type within 32 bits: -1 goes out as 4294967295, not as a
    // sign-extended 64-bit number.
    count += WriteVarintField(fd, 4, static_cast<uint32_t>(static_cast<int32_t>(entry.type)));
    return count;
}

void WriteCrashExtras(siginfo_t*, ucontext_t*, void*)
{
    if (!s_CallbackInstalled.load() || s_LiveReportPath == nullptr)
        return;
    // There is no O_CREAT, so records are added only to a live report that already exists;
    // otherwise open fails and the extras are dropped. O_APPEND puts each write after what the
    // file already holds.
    const int fd = open(s_LiveReportPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
    {
        WriteToStandardError("Could not open the crashlog output file\n");
        return;
    }
    if (s_HasManagedException.load())
    {
        WriteMessageHeader(fd, kCrashReportManagedException,
                           WriteManagedExceptionFields(-1, s_ExceptionType, s_ExceptionMessage, s_ExceptionStackTrace));
        WriteManagedExceptionFields(fd, s_ExceptionType, s_ExceptionMessage, s_ExceptionStackTrace);
    }

    // Without a crash reporter object the managed exception above is still written; just the log
    // lines and the metadata are left out.
    if (const CrashReporter* reporter = GetCrashReporterPtr())
    {
        const CrashReporterLogBuffer& ring = reporter->GetLogBuffer();
        const uint32_t position = ring.GetWritePosition();
        // Writes the oldest line first. After a wrap the slot at the write position is the oldest,
        // so the tail goes before the head: with 4 slots and position 1 the order is 1, 2, 3, 0.
        // Before a wrap only the slots below the position are written.
        if (ring.IsWrapped())
            for (uint32_t i = position; i < ring.GetSize(); ++i)
                WriteLogRecord(fd, ring.GetSlot(i));
        for (uint32_t i = 0; i < position; ++i)
            WriteLogRecord(fd, ring.GetSlot(i));
        for (const auto& pair : reporter->GetUserMetadata())
        {
            WriteMessageHeader(fd, kCrashReportUserMetadata, WriteUserMetadataFields(-1, pair.first, pair.second));
            WriteUserMetadataFields(fd, pair.first, pair.second);
        }
    }
    fsync(fd);
    close(fd);
}

const CrashReportImage* FindCrashImageForAddress(const PlatformCrashReport& report, uint64_t address, bool& isFirstImage)
{
    isFirstImage = false;
    for (size_t i = 0; i < report.images.size(); ++i)
    {
        const CrashReportImage& image = report.images[i];
        // Subtracting after the first test keeps the unsigned difference from wrapping, and
        // comparing it with the size avoids a sum of base and size that could overflow. With base
        // 0x1000 and size 0x200, 0x11ff is inside and 0x1200 is not.
        if (address >= image.baseAddress && address - image.baseAddress < image.size)
        {
            isFirstImage = i == 0;
            return &image;
        }
    }
    return nullptr;
}

CrashReport* ConvertPendingCrashReport(core::string& pendingFile)
{
    const core::string path = GetCrashReportsDirectory() + "/" + PlatformCrashReporter::PendingCopyName();
    // Stays empty on every early return, so a file that does not read or parse is left in place
    // and its path is not handed out for deletion.
    pendingFile.clear();
    if (access(path.c_str(), F_OK) != 0)
    {
        PrintfConsole("CrashReporter: No pending report exists at %s\n", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> data;
    core::string error;
    if (!ReadWholeFile(path, data, error))
    {
        PrintfConsole("CrashReporter: failed to load crash report data: %s\n", error.c_str());
        return nullptr;
    }
    PlatformCrashReport report;
    std::string parseError;
    if (!ParseCrashReport(data.data(), data.size(), report, parseError))
    {
        PrintfConsole("CrashReporter: Could not parse crash report: %s\n", parseError.c_str());
        return nullptr;
    }

    CrashReport* record = VZ_NEW(CrashReport, kMemCrashReporter)();
    record->hasNativeCrash = true;
    record->nativeCrash = CrashReport::NativeCrash(ToCore(report.signal.name), ToCore(report.signal.code),
                                                   report.signal.address, 0);
    for (const CrashReportThread& reported : report.threads)
    {
        CrashReport::Thread thread;
        thread.number = static_cast<int32_t>(reported.number);
        thread.crashed = reported.crashed;
        for (uint64_t pc : reported.frames)
        {
            CrashReport::Frame frame;
            frame.absolutePc = pc;
            bool isFirstImage = false;
            if (const CrashReportImage* image = FindCrashImageForAddress(report, pc, isFirstImage))
            {
                frame.imageUuid = ToCore(image->uuid);
                frame.imageName = ToCore(image->name);
                frame.imageBaseAddress = image->baseAddress;
                frame.isUserImage = isFirstImage;
                // The offset does not depend on where the image was loaded: pc 0x100004abc in an
                // image at 0x100000000 gives 0x4abc.
                frame.relativePc = pc - image->baseAddress;
            }
            else
            {
                // Code outside every loaded image is what the managed runtime compiled at run time.
                frame.managed = true;
                frame.managedFrameDesc = "Mono JIT frame";
            }
            CrashReport::AddFrame(thread, frame);
        }
        CrashReport::AddThread(record->nativeCrash, thread);
    }
    if (report.hasManagedException)
    {
        record->hasManagedException = true;
        record->SetManagedException(ToCore(report.exceptionType), ToCore(report.exceptionMessage),
                                    ToCore(report.exceptionStackTrace));
    }
    for (const CrashReportLogMessage& log : report.logMessages)
        record->logMessages.emplace_back(ToCore(log.message), log.timestamp, static_cast<int32_t>(log.frame),
                                         static_cast<int16_t>(log.type));
    // Has to run before the loop, so that it cannot drop the pairs copied there.
    record->ClearUserMetadata();
    for (const auto& pair : report.userMetadata)
        record->userMetadata.push_back({ToCore(pair.first), ToCore(pair.second)});
    // Deleted by crash reporting once the upload was answered with a 2xx, so a failed upload is
    // tried again at the next start.
    pendingFile = path;
    return record;
}
