#include "Platform/GIKit/SystemSolutionSpace.h"
#include <cstring>
#include "Platform/GIKit/UpdateManager.h"

namespace Enlighten
{
SystemSolutionSpace::SystemSolutionSpace(const RadSystemCore* core, IGpuTextureUpdater* const outputs[2],
                                         int32_t irradianceFormat)
    : m_Core(core), m_Outputs{outputs[0], outputs[1]}, m_IrradianceFormat(irradianceFormat)
{
}

void SystemSolutionSpace::SetSolvedTexel(const float texel[4])
{
    std::memcpy(m_Texel, texel, sizeof(m_Texel));
    m_Solved = true;
    m_OutputWaiting.store(true, std::memory_order_release);
}

void SystemSolutionSpace::PublishOutputs()
{
    for (IGpuTextureUpdater* updater : m_Outputs)
    {
        if (updater == nullptr)
            continue;
        uint32_t rowPitch = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* rows = static_cast<uint8_t*>(updater->Lock(rowPitch, width, height));
        if (rows == nullptr)
            continue;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(rows + size_t(y) * rowPitch + size_t(x) * sizeof(m_Texel), m_Texel, sizeof(m_Texel));
        updater->Unlock();
    }
    m_OutputWaiting.store(false, std::memory_order_release);
}

bool SystemSolutionSpace::IsOutputValid(int32_t index) const
{
    return m_Solved && (index == 0 || m_Outputs[1] != nullptr);
}
} // namespace Enlighten
