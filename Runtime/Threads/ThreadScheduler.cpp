/*
 * Routes thread scheduling calls through one replaceable object, by default a thin layer over the
 * pthread and sched functions. The getter and setter share an atomic pointer that is never null,
 * since a null argument selects the built-in object. The setter takes no ownership, so a
 * replacement must outlive its use.
 */
#include "Runtime/Threads/ThreadScheduler.h"
#include <atomic>
#include <dlfcn.h>
#include <sched.h>

namespace
{
typedef int (*SetQosClassFunction)(pthread_attr_t*, unsigned int, int);

int SetQosClassMissing(pthread_attr_t*, unsigned int, int)
{
    return 0;
}

// Looked up once: the call exists on Darwin only, so Linux caches the stub.
SetQosClassFunction LookUpSetQosClass()
{
    // Found by name at run time, so the program links even where the symbol does not exist.
    void* symbol = dlsym(RTLD_DEFAULT, "pthread_attr_set_qos_class_np");
    return symbol ? reinterpret_cast<SetQosClassFunction>(symbol) : &SetQosClassMissing;
}

class PosixThreadScheduler : public ThreadScheduler
{
public:
    int GetParameters(pthread_t thread, int* policy, int* priority) override
    {
        sched_param param = {};
        int result = pthread_getschedparam(thread, policy, &param);
        // On failure the caller's priority value is left as it was.
        if (result == 0)
            *priority = param.sched_priority;
        return result;
    }

    int SetParameters(pthread_t thread, int policy, int priority) override
    {
        sched_param param = {};
        param.sched_priority = priority;
        return pthread_setschedparam(thread, policy, &param);
    }

    int GetPriorityMin(int policy) override { return sched_get_priority_min(policy); }
    int GetPriorityMax(int policy) override { return sched_get_priority_max(policy); }

    void SetQualityOfServiceClass(pthread_attr_t* attributes, int qosClass, int relativePriority) override
    {
        static const SetQosClassFunction setQosClass = LookUpSetQosClass();
        setQosClass(attributes, static_cast<unsigned int>(qosClass), relativePriority);
    }
};

PosixThreadScheduler gPosixScheduler;
std::atomic<ThreadScheduler*> gScheduler(&gPosixScheduler);
} // namespace

ThreadScheduler& GetThreadScheduler()
{
    return *gScheduler.load(std::memory_order_acquire);
}

void SetThreadScheduler(ThreadScheduler* scheduler)
{
    // Release pairs with the getter's acquire: a thread that sees the new pointer also sees the
    // object's construction.
    gScheduler.store(scheduler ? scheduler : &gPosixScheduler, std::memory_order_release);
}
