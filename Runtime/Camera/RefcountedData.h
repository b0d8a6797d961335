#pragma once
#include "Runtime/GfxDevice/ThreadSharedObject.h"

// Data shared by count between its holders; the last Release destroys and frees it under its label.
class RefcountedData : public ThreadSharedObject
{
public:
    explicit RefcountedData(MemLabelId label) : ThreadSharedObject(label) {}

protected:
    ~RefcountedData() override {}
};
