#pragma once

// A compiled program of one shader stage. The shaders subsystem derives the real program kinds;
// the device deletes programs through this destructor.
class GpuProgram
{
public:
    GpuProgram() {}
    virtual ~GpuProgram() {}
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
};
