#pragma once
#include "Runtime/GfxDevice/ThreadSharedObject.h"

class GfxDevice;

namespace GfxDeviceAsyncCommand
{
// The shared argument of an asynchronous render command: the loop object that every job of the
// command reads.
class Arg : public ThreadSharedObject
{
public:
    explicit Arg(MemLabelId label) : ThreadSharedObject(label) {}

protected:
    ~Arg() override {}
};

// One job's own share of an asynchronous render command. GfxDevice::ExecuteAsync sets the device the
// job runs on, calls the job function with it and then EndJob, while the scratch is still referenced.
class ArgScratch : public Arg
{
public:
    explicit ArgScratch(MemLabelId label) : Arg(label), device(nullptr) {}

    // Lets go of what only the job needed; the scratch itself lives on until its last Release.
    virtual void EndJob() {}

    GfxDevice* device;

protected:
    ~ArgScratch() override {}
};
} // namespace GfxDeviceAsyncCommand
