#pragma once
#include <pthread.h>

// The scheduling calls behind thread priorities. Under SCHED_OTHER every priority is 0, so the
// priority mapping can only be exercised through a replacement installed by tests.
class ThreadScheduler
{
public:
    virtual ~ThreadScheduler() {}

    // Both return 0 on success, an errno value otherwise (as the POSIX calls do).
    virtual int GetParameters(pthread_t thread, int* policy, int* priority) = 0;
    virtual int SetParameters(pthread_t thread, int policy, int priority) = 0;
    virtual int GetPriorityMin(int policy) = 0;
    virtual int GetPriorityMax(int policy) = 0;
    // Quality-of-service class on creation attributes; a no-op where the platform has none.
    virtual void SetQualityOfServiceClass(pthread_attr_t* attributes, int qosClass, int relativePriority) = 0;
};

ThreadScheduler& GetThreadScheduler();
// Null restores the platform scheduler. Install before starting threads that use it.
void SetThreadScheduler(ThreadScheduler* scheduler);
