#pragma once
#include <cstdint>

// A compiled program of one shader stage as the device accepted it. The back ends derive the real
// program kinds; the device deletes programs through this destructor.
class GpuProgram
{
public:
    enum
    {
        kVertexChannelCount = 14
    };

    GpuProgram();
    virtual ~GpuProgram();
    virtual bool IsSupported() const { return m_Unsupported == 0; }
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    int32_t GetVertexChannelMask() const { return m_VertexChannelMask; }
    void SetVertexChannelMask(int32_t mask) { m_VertexChannelMask = mask; }
    const int32_t* GetInputBindings() const { return m_InputBindings; }
    void SetInputBindings(const int32_t* bindings);
    void SetUnsupported(bool unsupported) { m_Unsupported = unsupported ? 1 : 0; }

    // Fields whose meaning lies with the back ends (-1 and 1 here; the GLSL program uses 6, Metal 2).
    int32_t m_BackendValue;
    uint8_t m_Unsupported;
    uint8_t m_BackendFlag;
    int32_t m_BackendKind;

protected:
    // Bit c set when the program reads vertex channel c; -1 when unknown.
    int32_t m_VertexChannelMask;
    // Per vertex channel the shader input it feeds, -1 when unused.
    int32_t m_InputBindings[kVertexChannelCount];
};
