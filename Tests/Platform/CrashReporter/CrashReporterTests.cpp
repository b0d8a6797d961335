/*
 * Crashes forked children with the reporter enabled and reads in the parent the report each one
 * left on disk. The fixture picks the report path and maps the protected page before the fork, so
 * both processes agree on them. CrashInChild returns the child's wait status, which shows how it
 * ended, and ReadReport then loads and parses the file. Exit codes mark the other endings: 2 for
 * failed set-up, 3 for a crash that did not kill, 41 and 42 from the earlier handler.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// The first three bring the signal about by a real fault, abort or trap instruction; Raise sends
// the given signal directly.
enum class CrashKind
{
    ProtectedWrite,
    Abort,
    Trap,
    Raise,
};

struct SignalCase
{
    const char* label;
    CrashKind kind;
    int signal;
    const char* name;
};

// Global so that Crash can reach it. The parent maps it, and a forked child sees it at the same
// address.
void* s_ProtectedPage = nullptr;
// Written in one signal handler and read in another, hence the type that may be used there.
volatile sig_atomic_t s_CallbackRan = 0;

// The write goes through a volatile pointer so that the compiler keeps it. `signal` matters only
// for Raise.
void Crash(CrashKind kind, int signal)
{
    switch (kind)
    {
    case CrashKind::ProtectedWrite:
        *static_cast<volatile int*>(s_ProtectedPage) = 1;
        break;
    case CrashKind::Abort:
        std::abort();
    case CrashKind::Trap:
        __builtin_trap();
    case CrashKind::Raise:
        raise(signal);
        break;
    }
    // Reached only if the signal did not end the process; a normal exit then makes the WIFSIGNALED
    // checks fail.
    _exit(3);
}

void NoteCallback(siginfo_t*, ucontext_t*, void*)
{
    s_CallbackRan = 1;
}

// What a test framework or the collector would have installed before the reporter.
void EarlierHandler(int, siginfo_t*, void*)
{
    // 42 says that the reporter's callback had already run, 41 that it had not. _exit may be
    // called from a signal handler, where exit may not.
    _exit(s_CallbackRan ? 42 : 41);
}

class CrashReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = NewTemporaryFolder("crash");
        ASSERT_FALSE(m_Folder.empty());
        m_LivePath = PlatformCrashReporter::LiveReportPathFor(m_Folder, "com.test/app");
        // PROT_NONE forbids every access, so a write raises SIGSEGV although the page is mapped.
        s_ProtectedPage = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(s_ProtectedPage, MAP_FAILED);
    }

    // Runs set-up and crash in a child with the reporter enabled; the child's wait status.
    template <typename Before>
    int CrashInChild(CrashKind kind, int signal, Before before)
    {
        // Each path of the child ends in a signal or in _exit, so it never returns into the test
        // framework and runs the remaining tests twice.
        const pid_t child = fork();
        if (child == 0)
        {
            // A sanitizer's handlers would otherwise be the earlier ones: start from the default actions.
            for (int caught : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP})
                ::signal(caught, SIG_DFL);
            // Runs before Enable, so that a handler it installs is the one the reporter finds in
            // place.
            before();
            PlatformCrashReporter& reporter = PlatformCrashReporter::Shared();
            CrashReporterCallbacks callbacks = {0, nullptr, &NoteCallback};
            std::string error;
            if (!reporter.SetLiveReportPath(m_LivePath) || !reporter.SetCrashCallbacks(&callbacks) || !reporter.Enable(error))
                _exit(2);
            Crash(kind, signal);
        }
        int status = 0;
        // Waits for the child to end, so its report is complete before the parent reads it.
        waitpid(child, &status, 0);
        return status;
    }

    // Goes through the parent's own reporter, which needs only the path. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value.
    PlatformCrashReport ReadReport()
    {
        PlatformCrashReport report;
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(PlatformCrashReporter::Shared().SetLiveReportPath(m_LivePath));
        EXPECT_TRUE(PlatformCrashReporter::Shared().HasPendingReport());
        EXPECT_TRUE(PlatformCrashReporter::Shared().LoadPendingReportData(data, error)) << error;
        EXPECT_TRUE(ParseCrashReport(data.data(), data.size(), report, error)) << error;
        return report;
    }

    std::string m_Folder;
    std::string m_LivePath;
};

TEST_F(CrashReporterTest, EachCaughtSignalIsWrittenThenEndsTheProcessAsBefore)
{
    // The trap case is limited to x86-64, where __builtin_trap raises SIGILL; other processors may
    // answer with another signal.
    const SignalCase cases[] = {
        {"fault", CrashKind::ProtectedWrite, SIGSEGV, "SIGSEGV"},
        {"abort", CrashKind::Abort, SIGABRT, "SIGABRT"},
#if defined(__x86_64__)
        {"trap", CrashKind::Trap, SIGILL, "SIGILL"},
#endif
        {"bus", CrashKind::Raise, SIGBUS, "SIGBUS"},
        {"fpe", CrashKind::Raise, SIGFPE, "SIGFPE"},
        {"breakpoint", CrashKind::Raise, SIGTRAP, "SIGTRAP"},
    };
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    char self[512] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    for (const SignalCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Without this the report of the previous case could satisfy the checks of this one.
        unlink(m_LivePath.c_str());
        const int status = CrashInChild(c.kind, c.signal, [] {});
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        const PlatformCrashReport report = ReadReport();
        EXPECT_EQ(report.signal.name, c.name);
        // A forked child has only the thread that called fork, so the report lists just the
        // crashed one.
        ASSERT_EQ(report.threads.size(), 1u);
        EXPECT_TRUE(report.threads[0].crashed);
        EXPECT_FALSE(report.threads[0].frames.empty());
        ASSERT_FALSE(report.images.empty());
        EXPECT_EQ(report.images[0].name, self);
    }
}

TEST_F(CrashReporterTest, AFaultRecordsItsAddressAndTheInstructionInTheProgram)
{
    const int status = CrashInChild(CrashKind::ProtectedWrite, SIGSEGV, [] {});
    ASSERT_TRUE(WIFSIGNALED(status));
    const PlatformCrashReport report = ReadReport();
    // ACCERR means a mapped page that refuses the access; an unmapped address would give
    // SEGV_MAPERR.
    EXPECT_EQ(report.signal.code, "SEGV_ACCERR");
    EXPECT_EQ(report.signal.address, reinterpret_cast<uint64_t>(s_ProtectedPage));
    ASSERT_FALSE(report.threads.empty());
    ASSERT_FALSE(report.threads[0].frames.empty());
    const CrashReportImage& program = report.images[0];
    // The first frame is the faulting instruction. Crash is compiled into the test program, so the
    // address must fall within the first image, from its base up to but not including base + size.
    const uint64_t pc = report.threads[0].frames[0];
    EXPECT_GE(pc, program.baseAddress);
    EXPECT_LT(pc, program.baseAddress + program.size);
    EXPECT_FALSE(program.uuid.empty());
}

TEST_F(CrashReporterTest, TheEarlierHandlerRunsAfterTheReportAndTheCallback)
{
    const int status = CrashInChild(CrashKind::ProtectedWrite, SIGSEGV, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_sigaction = &EarlierHandler;
        // Needed for the handler to be called with three arguments, as EarlierHandler expects.
        action.sa_flags = SA_SIGINFO;
        sigaction(SIGSEGV, &action, nullptr);
    });
    // The child exits instead of dying from the signal, because EarlierHandler calls _exit. The
    // code 42 gives the order, and the report read next shows that it was written too.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(ReadReport().signal.name, "SIGSEGV");
}

TEST_F(CrashReporterTest, APurgedReportIsNoLongerPending)
{
    CrashInChild(CrashKind::Abort, SIGABRT, [] {});
    PlatformCrashReporter& reporter = PlatformCrashReporter::Shared();
    ASSERT_TRUE(reporter.SetLiveReportPath(m_LivePath));
    ASSERT_TRUE(reporter.HasPendingReport());
    std::string error;
    EXPECT_TRUE(reporter.PurgePendingReport(error)) << error;
    EXPECT_FALSE(reporter.HasPendingReport());
    std::vector<uint8_t> data;
    // After the purge loading has to fail, not hand back the old bytes.
    EXPECT_FALSE(reporter.LoadPendingReportData(data, error));
}

TEST(CrashReporterPathTest, TheIdentifierIsOneFolderWhateverItsSlashes)
{
    // Slashes in the identifier become underscores, com.a/b/c to com.a_b_c, so it cannot add
    // levels to the path.
    EXPECT_EQ(PlatformCrashReporter::LiveReportPathFor("/caches", "com.a/b/c"),
              "/caches/com.zorov3i.crashreporter.data/com.a_b_c/live_report.vzcrash");
}

TEST(CrashReporterCallbacksTest, OnlyVersionZeroIsTaken)
{
    // The same struct is refused with version 1 and taken with 0, so the version alone decides.
    // Null is accepted as well.
    CrashReporterCallbacks callbacks = {1, nullptr, &NoteCallback};
    EXPECT_FALSE(PlatformCrashReporter::Shared().SetCrashCallbacks(&callbacks));
    callbacks.version = 0;
    EXPECT_TRUE(PlatformCrashReporter::Shared().SetCrashCallbacks(&callbacks));
    EXPECT_TRUE(PlatformCrashReporter::Shared().SetCrashCallbacks(nullptr));
}
} // namespace
