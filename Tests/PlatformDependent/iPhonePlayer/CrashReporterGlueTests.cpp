#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"
#include "Platform/Foundation/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/CrashReporterGlue.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
std::string s_Caches;

core::string TestCaches()
{
    return core::string(s_Caches.c_str());
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// A report holding only what the signal handler writes first.
void WriteSignalRecord(int fd)
{
    WriteMessageHeader(fd, 1, WriteStringField(-1, 1, "SIGSEGV"));
    WriteStringField(fd, 1, "SIGSEGV");
}

class CrashReporterGlueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (s_Caches.empty())
            s_Caches = NewTemporaryFolder("caches");
        ASSERT_FALSE(s_Caches.empty());
        ShellPathFunctions functions = {};
        functions.cachesPath = &TestCaches;
        m_Previous = SetShellPathFunctions(functions);
        Empty();
    }
    void TearDown() override
    {
        SetShellPathFunctions(m_Previous);
        Empty();
    }
    static void Empty()
    {
        CrashReporter& reporter = GetCrashReporter();
        reporter.SetLogBufferSize(0, nullptr);
        reporter.SetLogBufferSize(CrashReporter::LogBuffer::kDefaultSize, nullptr);
        reporter.ClearUserMetadata();
    }

    // The live report as the signal handler leaves it, then the crash callback's records after it.
    PlatformCrashReport CrashWithExtras(std::vector<uint8_t>* bytes = nullptr)
    {
        InstallCrashCallback();
        const std::string live = GetLiveCrashReportPath().c_str();
        EXPECT_TRUE(CreateDirectoryRecursive(core::string(live.substr(0, live.rfind('/')).c_str())));
        const int fd = open(live.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        WriteSignalRecord(fd);
        close(fd);
        WriteCrashExtras(nullptr, nullptr, nullptr);
        std::vector<uint8_t> data = ReadFile(live);
        PlatformCrashReport report;
        std::string error;
        EXPECT_TRUE(ParseCrashReport(data.data(), data.size(), report, error)) << error;
        if (bytes != nullptr)
            *bytes = data;
        return report;
    }

    ShellPathFunctions m_Previous = {};
};

TEST_F(CrashReporterGlueTest, TheFoldersLieInTheCaches)
{
    EXPECT_EQ(std::string(GetCrashReportsDirectory().c_str()), s_Caches + "/CrashReports");
    EXPECT_EQ(GetLiveCrashReportPath().find(s_Caches.c_str()), 0u);
}

TEST_F(CrashReporterGlueTest, AManagedExceptionIsTheFirstRecordAfterTheReportsOwn)
{
    KeepCrashManagedException("System.NullReferenceException", "Object reference", "at Player.Update ()");
    std::vector<uint8_t> bytes;
    const PlatformCrashReport report = CrashWithExtras(&bytes);
    const size_t signalRecord = 2 + WriteStringField(-1, 1, "SIGSEGV");
    ASSERT_GT(bytes.size(), signalRecord);
    EXPECT_EQ(bytes[signalRecord], 0x52);
    ASSERT_TRUE(report.hasManagedException);
    EXPECT_EQ(report.exceptionType, "System.NullReferenceException");
    EXPECT_EQ(report.exceptionMessage, "Object reference");
    EXPECT_EQ(report.exceptionStackTrace, "at Player.Update ()");
}

TEST_F(CrashReporterGlueTest, AWrappedRingIsWrittenOldestFirst)
{
    CrashReporter& reporter = GetCrashReporter();
    reporter.SetLogBufferSize(50, nullptr);
    // 57 lines into 50 places: the ring wraps and the next place is 7.
    for (int i = 0; i < 57; ++i)
        reporter.AddLogMessage(("line " + std::to_string(i)).c_str(), 1000 + i, i, static_cast<int16_t>(i % 3));
    ASSERT_TRUE(reporter.GetLogBuffer().IsWrapped());
    ASSERT_EQ(reporter.GetLogBuffer().GetWritePosition(), 7u);
    const PlatformCrashReport report = CrashWithExtras();
    ASSERT_EQ(report.logMessages.size(), 50u);
    // Places 7 to 49 hold lines 7 to 49, places 0 to 6 lines 50 to 56.
    for (int i = 0; i < 50; ++i)
    {
        const int line = i + 7;
        EXPECT_EQ(report.logMessages[i].message, "line " + std::to_string(line));
        EXPECT_EQ(report.logMessages[i].timestamp, static_cast<uint64_t>(1000 + line));
        EXPECT_EQ(report.logMessages[i].frame, static_cast<uint32_t>(line));
    }
}

TEST_F(CrashReporterGlueTest, ALogRecordCountsItsTwoByteLengthPrefix)
{
    CrashReporterLogBuffer::Slot entry = {};
    std::memset(entry.message, 'm', 200);
    entry.length = 200;
    entry.ts = 5;
    entry.frame = 6;
    entry.type = -1;
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const size_t written = WriteLogEntryFields(fileno(file), entry);
    std::vector<uint8_t> bytes(static_cast<size_t>(ftell(file)));
    rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    // Key, C8 01, the text, then three varint fields; the type sign-extended to 32 bits is five bytes.
    EXPECT_EQ(written, 1 + 2 + 200 + 2 + 2 + 1 + 5u);
    EXPECT_EQ(WriteLogEntryFields(-1, entry), written);
    ASSERT_EQ(bytes.size(), written);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xC8);
    EXPECT_EQ(bytes[2], 0x01);

    GetCrashReporter().AddLogMessage(std::string(200, 'm').c_str(), 5, 6, -1);
    const PlatformCrashReport report = CrashWithExtras();
    ASSERT_EQ(report.logMessages.size(), 1u);
    EXPECT_EQ(report.logMessages[0].message.size(), 200u);
    EXPECT_EQ(report.logMessages[0].type, -1);
}

TEST_F(CrashReporterGlueTest, MetadataIsWrittenInKeyOrder)
{
    GetCrashReporter().SetUserMetadata("zone", "north");
    GetCrashReporter().SetUserMetadata("level", "3");
    const PlatformCrashReport report = CrashWithExtras();
    ASSERT_EQ(report.userMetadata.size(), 2u);
    EXPECT_EQ(report.userMetadata[0], std::make_pair(std::string("level"), std::string("3")));
    EXPECT_EQ(report.userMetadata[1], std::make_pair(std::string("zone"), std::string("north")));
}

TEST_F(CrashReporterGlueTest, ASecondInstallationIsRefusedAndLogged)
{
    InstallCrashCallback();
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    FILE* previous = SetSystemLogStream(stream);
    InstallCrashCallback();
    SetSystemLogStream(previous);
    std::fclose(stream);
    const std::string logged(buffer, size);
    std::free(buffer);
    EXPECT_NE(logged.find("Crash callback already added!"), std::string::npos) << logged;
    EXPECT_EQ(std::string(PlatformCrashReporter::Shared().GetLiveReportPath()), GetLiveCrashReportPath().c_str());
}

struct ConvertedFrameCase
{
    const char* label;
    uint64_t pc;
    const char* imageName;
    uint64_t base;
    bool userImage;
    uint64_t relative;
    bool managed;
};

TEST_F(CrashReporterGlueTest, ThePendingCopyConvertsFrameByFrameAndStaysForTheUpload)
{
    const std::string folder = GetCrashReportsDirectory().c_str();
    ASSERT_TRUE(CreateDirectoryRecursive(core::string(folder.c_str())));
    const std::string path = folder + "/" + PlatformCrashReporter::PendingCopyName();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    WriteSignalRecord(fd);
    const uint64_t pcs[] = {0x400010, 0x7f0050, 0x10};
    size_t body = WriteVarintField(-1, 1, 3) + WriteVarintField(-1, 2, 1);
    for (uint64_t pc : pcs)
        body += WriteVarintField(-1, 3, pc);
    WriteMessageHeader(fd, 2, body);
    WriteVarintField(fd, 1, 3);
    WriteVarintField(fd, 2, 1);
    for (uint64_t pc : pcs)
        WriteVarintField(fd, 3, pc);
    const struct
    {
        const char* name;
        uint64_t base;
        uint64_t size;
    } images[] = {{"/app/player", 0x400000, 0x1000}, {"/lib/libc.so.6", 0x7f0000, 0x100}};
    for (const auto& image : images)
    {
        WriteMessageHeader(fd, 3, WriteStringField(-1, 1, image.name) + WriteStringField(-1, 2, "ab12") +
                                      WriteVarintField(-1, 3, image.base) + WriteVarintField(-1, 4, image.size));
        WriteStringField(fd, 1, image.name);
        WriteStringField(fd, 2, "ab12");
        WriteVarintField(fd, 3, image.base);
        WriteVarintField(fd, 4, image.size);
    }
    close(fd);

    core::string pendingFile;
    CrashReport* record = ConvertPendingCrashReport(pendingFile);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(pendingFile.c_str()), path);
    EXPECT_TRUE(record->hasNativeCrash);
    EXPECT_EQ(record->nativeCrash.signalName, "SIGSEGV");
    EXPECT_EQ(record->nativeCrash.signalPc, 0u);
    ASSERT_EQ(record->nativeCrash.threads.size(), 1u);
    const CrashReport::Thread& thread = record->nativeCrash.threads[0];
    EXPECT_EQ(thread.number, 3);
    EXPECT_TRUE(thread.crashed);
    const ConvertedFrameCase cases[] = {
        {"in the program", 0x400010, "/app/player", 0x400000, true, 0x10, false},
        {"in a library", 0x7f0050, "/lib/libc.so.6", 0x7f0000, false, 0x50, false},
        {"outside every image", 0x10, "", 0, false, 0, true},
    };
    ASSERT_EQ(thread.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const ConvertedFrameCase& c = cases[i];
        const CrashReport::Frame& frame = thread.frames[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(frame.absolutePc, c.pc);
        EXPECT_EQ(frame.imageName, c.imageName);
        EXPECT_EQ(frame.imageBaseAddress, c.base);
        EXPECT_EQ(frame.isUserImage, c.userImage);
        EXPECT_EQ(frame.relativePc, c.relative);
        EXPECT_EQ(frame.managed, c.managed);
        EXPECT_EQ(frame.managedFrameDesc, c.managed ? "Mono JIT frame" : "");
        EXPECT_EQ(frame.imageUuid, c.managed ? "" : "ab12");
    }
    EXPECT_FALSE(record->hasManagedException);
    VZ_DELETE(record, kMemCrashReporter);
    // Only an answered upload removes it.
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    unlink(path.c_str());
    EXPECT_EQ(ConvertPendingCrashReport(pendingFile), nullptr);
    EXPECT_TRUE(pendingFile.empty());
}

TEST_F(CrashReporterGlueTest, AnUnreadablePendingCopyGivesNoRecord)
{
    const std::string folder = GetCrashReportsDirectory().c_str();
    ASSERT_TRUE(CreateDirectoryRecursive(core::string(folder.c_str())));
    const std::string path = folder + "/" + PlatformCrashReporter::PendingCopyName();
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("\x0A\x7F", file);
    std::fclose(file);
    core::string pendingFile;
    EXPECT_EQ(ConvertPendingCrashReport(pendingFile), nullptr);
    unlink(path.c_str());
}
} // namespace
