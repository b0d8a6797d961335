#pragma once
#include "Runtime/GfxDevice/ThreadSharedObject.h"

class ShaderPropertySheet;

// Device commands recorded once and replayed many times. Shared between the thread that records
// and replays it and the render thread that runs it; the last Release destroys it.
class GfxDisplayList : public ThreadSharedObject
{
public:
    explicit GfxDisplayList(MemLabelId label) : ThreadSharedObject(label) {}

    // Replays the list; the sheet (may be null) supplies the values of property patches.
    virtual void Call(const ShaderPropertySheet* properties) = 0;

protected:
    ~GfxDisplayList() override {}
};
