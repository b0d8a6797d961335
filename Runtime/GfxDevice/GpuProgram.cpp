/*
 * Programs start with channel mask and bindings at -1; SetInputBindings copies 14 entries, so the
 * caller's array must hold that many.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

GpuProgram::GpuProgram()
    : m_BackendValue(-1), m_Unsupported(0), m_BackendFlag(0), m_BackendKind(1), m_VertexChannelMask(-1)
{
    for (int32_t& binding : m_InputBindings)
        binding = -1;
}

GpuProgram::~GpuProgram() {}

void GpuProgram::SetInputBindings(const int32_t* bindings)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
        m_InputBindings[c] = bindings[c];
}
