#pragma once
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Tests/Runtime/Threads/ThreadTestUtilities.h"

struct TaskInfo
{
    std::string name;
    unsigned long long cpuTicks; // user + system time of the thread
};

// Every thread of this process as the OS shows it (names cut to 15 bytes).
inline std::vector<TaskInfo> ListTasks()
{
    std::vector<TaskInfo> tasks;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return tasks;
    while (dirent* entry = readdir(dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        const std::string base = std::string("/proc/self/task/") + entry->d_name;
        TaskInfo info{"", 0};
        if (FILE* comm = std::fopen((base + "/comm").c_str(), "r"))
        {
            char text[64] = {};
            if (std::fgets(text, sizeof(text), comm) != nullptr)
            {
                info.name = text;
                if (!info.name.empty() && info.name.back() == '\n')
                    info.name.pop_back();
            }
            std::fclose(comm);
        }
        if (FILE* stat = std::fopen((base + "/stat").c_str(), "r"))
        {
            char text[1024] = {};
            if (std::fgets(text, sizeof(text), stat) != nullptr)
            {
                // Fields after the parenthesised name: state is field 3, utime 14, stime 15.
                const char* rest = std::strrchr(text, ')');
                unsigned long long utime = 0, stime = 0;
                if (rest != nullptr &&
                    std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
                    info.cpuTicks = utime + stime;
            }
            std::fclose(stat);
        }
        tasks.push_back(info);
    }
    closedir(dir);
    return tasks;
}

inline int CountTasksNamed(const std::string& name)
{
    int count = 0;
    for (const TaskInfo& task : ListTasks())
        count += task.name == name ? 1 : 0;
    return count;
}

// The global queue with an explicit worker count, for the length of one test.
class JobQueueTest : public ::testing::Test
{
protected:
    void CreateQueue(int32_t workers) { CreateJobQueue("Job", "Worker", workers); }
    void TearDown() override
    {
        if (JobQueueIsCreated())
            DestroyJobQueue();
        SetProcessorCountOverride(0);
    }
};

// A job that holds its worker until released, so tests can keep work from being picked up.
struct Blocker
{
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};

    static void Run(void* userData)
    {
        Blocker* self = static_cast<Blocker*>(userData);
        self->started.store(true);
        while (!self->released.load())
            std::this_thread::yield();
    }
};
