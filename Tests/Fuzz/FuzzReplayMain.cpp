// The main of a fuzz target in the build without libFuzzer: <program> [<folder of kept inputs>...].
// Feeds the target's entry point the empty input, the seeds its writer makes, then every kept input,
// so that the harness builds and runs in every build and a kept crash stays mended. A crash names
// its input before the process ends.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Fuzz/FuzzSetUp.h"
#include "Tests/Fuzz/SeedCorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Present in sanitizer builds only: their reports end the process without a signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace
{
// Written before each input, so the handlers only write it out.
std::string s_CrashLine;

void WriteCrashLine()
{
    if (!s_CrashLine.empty() && ::write(STDERR_FILENO, s_CrashLine.data(), s_CrashLine.size()) < 0)
        s_CrashLine.clear();
}

const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void OnCrashSignal(int number, siginfo_t* info, void*)
{
    WriteCrashLine();
    // A fault comes back when the handler returns, now to the default action; a sent signal must be
    // sent again.
    ::signal(number, SIG_DFL);
    if (info == nullptr || info->si_code <= 0)
        ::raise(number);
}

// The signals nobody handles yet: those a sanitizer handles end in its report, and then in the death
// callback. The handler runs on a stack of its own, so that a stack overflow is named too.
void CatchCrashes()
{
    static char s_Stack[1 << 16];
    stack_t stack = {};
    stack.ss_sp = s_Stack;
    stack.ss_size = sizeof(s_Stack);
    struct sigaction action = {};
    action.sa_sigaction = &OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    bool stackSet = false;
    for (int number : kCrashSignals)
    {
        struct sigaction current;
        if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        if (!stackSet)
            stackSet = ::sigaltstack(&stack, nullptr) == 0;
        ::sigaction(number, &action, nullptr);
    }
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(&WriteCrashLine);
}

// The seeds are written by a process of their own, as the fuzz build's seed writer is a program of
// its own: what the writer sets up (a type system started, hooks set) is not there for the harness.
// What it prints (the engine's start-up reports) is shown only when it fails.
bool WriteSeedsApart(const char* program, const std::string& folder, const std::string& log)
{
    char writeSeeds[] = "--write-seeds";
    std::string path = folder;
    char* arguments[] = {const_cast<char*>(program), writeSeeds, &path[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        std::fprintf(stderr, "error: cannot start the seed writer: %s\n", std::strerror(error));
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::ifstream in(log, std::ios::binary);
    std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()).c_str());
    std::fprintf(stderr, "error: the seed writer failed (status %d)\n", status);
    return false;
}

// The regular files of the folder by name, so every run feeds them in the same order; none when the
// folder is missing.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return files;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        if (entry->d_name[0] != '.' && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files.push_back(path);
    }
    ::closedir(directory);
    std::sort(files.begin(), files.end());
    return files;
}

bool Replay(const std::string& shown, const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!path.empty())
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "error: cannot read the input '%s'\n", path.c_str());
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    s_CrashLine = "crash on the input '" + shown + "'\n";
    // A copy of the input's own size, as libFuzzer hands it over: a read past the end reaches no
    // other bytes of the input.
    uint8_t* data = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(data, bytes.size());
    std::free(data);
    s_CrashLine.clear();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
    {
        SeedCorpus seeds(argv[2]);
        return WriteSeeds(seeds) && seeds.IsWhole() ? 0 : 1;
    }
    const std::string folder = NewTemporaryFolder("vuruz-replay");
    if (folder.empty())
    {
        std::perror(("cannot make a temporary folder in " + TemporaryRoot()).c_str());
        return 1;
    }
    ::setenv("TMPDIR", folder.c_str(), 1);
    CatchCrashes();

    const std::string seeds = folder + "/seeds";
    bool ok = WriteSeedsApart(argv[0], seeds, folder + "/seed-writer.log");
    size_t count = 0;
    if (ok)
    {
        ok = Replay("(empty)", std::string());
        ++count;
        for (const std::string& path : FilesIn(seeds))
        {
            ok = Replay("seeds/" + path.substr(seeds.size() + 1), path) && ok;
            ++count;
        }
        for (int i = 1; i < argc; ++i)
            for (const std::string& path : FilesIn(argv[i]))
            {
                ok = Replay(path, path) && ok;
                ++count;
            }
    }
    if (FuzzSetUpFailed())
    {
        std::fprintf(stderr, "error: the harness could not set itself up\n");
        ok = false;
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    if (!RemoveFolderTree(folder))
        std::fprintf(stderr, "could not remove the run's temporary folder %s\n", folder.c_str());
    return ok ? 0 : 1;
}
