#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

// Starts this test program afresh in a child that runs only the named test, with the parent's
// environment and these variables ("NAME=value") added; its output goes to /dev/null. The child's
// process id, -1 when it could not start. A fresh process carries nothing of what the parent's
// earlier cases did, which a fork would (with none of the threads behind it).
inline pid_t SpawnTestChild(const std::string& test, std::vector<std::string> variables)
{
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    for (std::string& variable : variables)
        environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* arguments[] = {&program[0], &filter[0], nullptr};
    // The child's own test output would only bury the parent's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int result = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? child : -1;
}
