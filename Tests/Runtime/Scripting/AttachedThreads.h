#pragma once
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

// Calls action with the target of every handle, the handles split evenly over that many threads that
// run at once, each attached to the managed runtime; returns when all are done.
inline void ForEachHandleOnAttachedThreads(const std::vector<uint32_t>& handles, int threadCount,
                                           const std::function<void(ScriptingObjectPtr)>& action)
{
    const size_t each = handles.size() / static_cast<size_t>(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(
            [&handles, &action, each, t]
            {
                scripting_thread_attach(scripting_domain_get());
                for (size_t i = 0; i < each; ++i)
                    action(scripting_gchandle_get_target(handles[t * each + i]));
            });
    for (std::thread& thread : threads)
        thread.join();
}
