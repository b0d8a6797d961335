#pragma once
#include <atomic>
#include <cstdint>

namespace Enlighten
{
class IGpuTextureUpdater;
struct RadSystemCore;

// A system's solved frame on its way to the runtime: the solve fills it on a group thread, and the
// system's commit writes it through the two output updaters (irradiance, directionality).
class SystemSolutionSpace
{
public:
    SystemSolutionSpace(const RadSystemCore* core, IGpuTextureUpdater* const outputs[2], int32_t irradianceFormat);

    // Set by a solve, cleared by PublishOutputs.
    bool HasOutputWaiting() const { return m_OutputWaiting.load(std::memory_order_acquire); }
    // Writes the waiting texel into every texel each present updater hands out.
    void PublishOutputs();
    // Irradiance (0) always once solved; directionality (1) only with an updater for it.
    bool IsOutputValid(int32_t index) const;

    void SetSolvedTexel(const float texel[4]);
    const RadSystemCore* GetCore() const { return m_Core; }
    IGpuTextureUpdater* GetOutput(int32_t index) const { return m_Outputs[index]; }
    int32_t GetIrradianceFormat() const { return m_IrradianceFormat; }

private:
    const RadSystemCore* m_Core;
    IGpuTextureUpdater* m_Outputs[2];
    int32_t m_IrradianceFormat;
    float m_Texel[4] = {0, 0, 0, 0};
    std::atomic<bool> m_OutputWaiting{false};
    bool m_Solved = false;
};
} // namespace Enlighten
