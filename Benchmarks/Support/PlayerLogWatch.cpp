/*
 * Runs a program with its output on a pipe and cuts the byte stream into lines, each stamped with
 * the time since just before the spawn. Reading, cutting and the watcher all run on the caller's
 * thread, so a slow watcher holds up the lines behind it. The call returns after the pipe has
 * closed and the child has been waited for.
 */
#include "Benchmarks/Support/PlayerLogWatch.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>

extern char** environ;

bool RunWatchingLog(const std::string& program, const std::vector<std::string>& arguments,
                    const std::function<void(const std::string& line, double milliseconds)>& watch)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The child now has its own copies of the write end. This one must go before the reading
    // starts: read reports the end only once no write end is open, so the loop would wait forever.
    close(pipeEnds[1]);

    std::string pending;
    char buffer[4096];
    ssize_t got = 0;
    while (spawned && (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
    {
        pending.append(buffer, static_cast<size_t>(got));
        size_t end = 0;
        // One read may bring several lines or part of one: "ab\ncd" hands over "ab" and keeps "cd"
        // until its newline arrives.
        while ((end = pending.find('\n')) != std::string::npos)
        {
            const double elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            watch(pending.substr(0, end), elapsed);
            pending.erase(0, end + 1);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned)
        waitpid(child, &status, 0);
    return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
