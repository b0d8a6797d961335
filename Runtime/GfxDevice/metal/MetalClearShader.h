#pragma once
#include <cstdint>

class GfxDeviceMetal;
class GpuProgramMetal;
class GpuProgramParameters;
struct ColorRGBAf;

// The device's clear shader: clears the targets of a render pass that is already open by drawing a
// full-target quad on the far plane, so the pass (and what it already drew) is kept.
class MetalClearShader
{
public:
    MetalClearShader() = default;
    ~MetalClearShader() { DestroyClearShader(); }
    MetalClearShader(const MetalClearShader&) = delete;
    MetalClearShader& operator=(const MetalClearShader&) = delete;

    // Compiles the two programs on first use; false when the vertex program could not be made.
    bool EnsureClearShader();
    // Clear flags: bit 0 colour, bit 1 depth, bit 2 stencil. Every state the draw changes is restored.
    void DrawClearQuad(GfxDeviceMetal& device, uint32_t clearFlags, const ColorRGBAf& color);
    void DestroyClearShader();

    GpuProgramMetal* GetVertexProgram() const { return m_VertexProgram; }

private:
    GpuProgramMetal* m_VertexProgram = nullptr;
    GpuProgramMetal* m_FragmentProgram = nullptr;
    GpuProgramParameters* m_VertexParameters = nullptr;
    GpuProgramParameters* m_FragmentParameters = nullptr;
};
