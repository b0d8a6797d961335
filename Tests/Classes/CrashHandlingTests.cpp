/*
 * Exercises crash capture across process starts, each in a forked child, because a crash or a
 * terminate ends the process it happens in. The children share one temporary caches folder, so a
 * report left by a crashing child is found by the next start. The parent judges each child by its
 * wait status, by the output and log files it wrote, and by the reports left in the folder. The
 * sequence of starts matters: a clean one, the crash, the one that saves the report, then one that
 * finds nothing new.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "Classes/CrashHandling.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReport.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Platform/Foundation/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/CrashReporterGlue.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// Kept outside the fixture because the shell path hook is a plain function that takes no argument;
// forked children inherit its value.
std::string s_Caches;

core::string TestCaches()
{
    return core::string(s_Caches.c_str());
}

// A missing file reads as empty text. The character is held in an int so that EOF stays distinct
// from a byte of 255.
std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        int c;
        while ((c = std::fgetc(file)) != EOF)
            text += static_cast<char>(c);
        std::fclose(file);
    }
    return text;
}

std::vector<std::string> FolderNames(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(folder);
    }
    return names;
}

[[noreturn]] void ThrowLevelMissing()
{
    throw std::runtime_error("the level file is missing");
}

// Past the test framework's own catch: nothing above a noexcept function can catch it.
void ThrowUncaught() noexcept
{
    ThrowLevelMissing();
}

// Status 7 differs from the 0 of a normal start and the 3 of a child that ran on past its failure,
// so the parent can tell that this handler ran.
void EarlierTerminate()
{
    _exit(7);
}

class CrashHandlingTest : public ::testing::Test
{
protected:
    // Only the caches path is replaced; the functions in force before are kept for TearDown, so
    // later tests in this process get them back.
    void SetUp() override
    {
        s_Caches = NewTemporaryFolder("caches");
        ASSERT_FALSE(s_Caches.empty());
        m_Output = s_Caches + "/start.out";
        m_Log = s_Caches + "/start.log";
        ShellPathFunctions functions = {};
        functions.cachesPath = &TestCaches;
        m_Previous = SetShellPathFunctions(functions);
    }
    void TearDown() override { SetShellPathFunctions(m_Previous); }

    // A start of the process in a child: crash capture first, then whatever the start goes on to.
    // Standard output and the system log go to files; the child's wait status.
    template <typename Then>
    int Start(Then then)
    {
        // Text still buffered at the fork would be copied into the child and written a second time
        // when the child flushes.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
        {
            const int out = open(m_Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            SetSystemLogStream(std::fopen(m_Log.c_str(), "w"));
            then();
            InitCrashHandling();
            // _exit does not flush the standard streams, so without this call the output and log
            // files could lack what the start printed.
            std::fflush(nullptr);
            _exit(0);
        }
        int status = 0;
        // The raw wait status is 0 just when the child exited normally with code 0, which is what
        // the callers compare with.
        waitpid(child, &status, 0);
        return status;
    }

    std::string m_Output;
    std::string m_Log;
    ShellPathFunctions m_Previous = {};
};

TEST_F(CrashHandlingTest, TheStartAfterACrashSavesTheReportTwiceAndPurgesIt)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own fault handler, which the crash handler passes the fault on to, ends the
    // child with its report instead of the signal.
    GTEST_SKIP() << "the fault is AddressSanitizer's to report";
#endif
    // Nothing has crashed in this new folder yet, so the start prints its first line alone.
    ASSERT_EQ(Start([] {}), 0);
    EXPECT_EQ(ReadText(m_Output), "CrashReporter: initialized\n");

    // The crash: a managed exception on record, then a write to a protected page.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        InitCrashHandling();
        // Recorded after capture is set up and before the fault, so that the report carries the
        // exception along with the signal.
        SetCrashManagedException("System.InvalidOperationException", "no level", "at Game.Load ()");
        // The page is mapped but allows no access, so the write raises SIGSEGV with the code
        // SEGV_ACCERR; an unmapped address would give SEGV_MAPERR.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
        // Reached only if the write did not fault; the parent's check for a signal then fails.
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    ASSERT_EQ(Start([] {}), 0);
    EXPECT_EQ(ReadText(m_Output), "CrashReporter: initialized\n"
                                  "CrashReporter: saved pending crash report.\n"
                                  "CrashReporter: saved copy of pending crash report.\n");
    const std::string folder = GetCrashReportsDirectory().c_str();
    const std::vector<std::string> names = FolderNames(folder);
    ASSERT_EQ(names.size(), 2u);
    const std::regex stamped("crash-[0-9]+\\.vzcrash");
    // The folder is read in no fixed order, so either of the two names may be the stamped one.
    EXPECT_TRUE(std::regex_match(names[0], stamped) || std::regex_match(names[1], stamped)) << names[0] << " " << names[1];
    EXPECT_TRUE(names[0] == PlatformCrashReporter::PendingCopyName() || names[1] == PlatformCrashReporter::PendingCopyName());

    // Purged: the next start finds nothing.
    ASSERT_EQ(Start([] {}), 0);
    EXPECT_EQ(ReadText(m_Output), "CrashReporter: initialized\n");

    // The report can still be converted after that last start, which printed no new save: purging
    // does not take the pending copy with it.
    core::string pendingFile;
    CrashReport* record = ConvertPendingCrashReport(pendingFile);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->nativeCrash.signalName, "SIGSEGV");
    EXPECT_EQ(record->nativeCrash.signalCode, "SEGV_ACCERR");
    EXPECT_TRUE(record->hasManagedException);
    EXPECT_EQ(record->managedException.type, "System.InvalidOperationException");
    EXPECT_EQ(record->managedException.message, "no level");
    EXPECT_EQ(record->managedException.stackTrace, "at Game.Load ()");
    ASSERT_FALSE(record->nativeCrash.threads.empty());
    ASSERT_FALSE(record->nativeCrash.threads[0].frames.empty());
    // The faulting write is in this program, the report's first image.
    const CrashReport::Frame& top = record->nativeCrash.threads[0].frames[0];
    EXPECT_TRUE(top.isUserImage);
    EXPECT_FALSE(top.managed);
    // The offset is counted from the image's load address: with an image at 0x1000, an absolute
    // address of 0x1040 gives 0x40.
    EXPECT_EQ(top.relativePc, top.absolutePc - top.imageBaseAddress);
    // The converted record belongs to the caller, which frees it under the crash reporter's memory
    // label.
    VZ_DELETE(record, kMemCrashReporter);
}

TEST_F(CrashHandlingTest, AnUncaughtExceptionIsLoggedThenReachesTheEarlierHandler)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        SetSystemLogStream(std::fopen(m_Log.c_str(), "w"));
        // Installed before crash handling, which makes it the earlier handler that an uncaught
        // exception has to be passed on to.
        std::set_terminate(&EarlierTerminate);
        InitCrashHandling();
        ThrowUncaught();
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Status 7 shows that the earlier handler ended the process, and the log below shows that the
    // exception was written out before that.
    EXPECT_EQ(WEXITSTATUS(status), 7);
    const std::string log = ReadText(m_Log);
    EXPECT_NE(log.find("Uncaught exception: std::runtime_error: the level file is missing\n"), std::string::npos) << log;
}
} // namespace
