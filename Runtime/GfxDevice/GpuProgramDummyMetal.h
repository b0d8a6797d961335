#pragma once
#include "Runtime/GfxDevice/GpuProgram.h"

// Stands for a Metal vertex program whose blob is empty, so that the sub-program still owns a program.
class GpuProgramDummyMetal : public GpuProgram
{
public:
    GpuProgramDummyMetal() {}
    ~GpuProgramDummyMetal() override {}
};
