#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Platform/GIKit/SystemSolutionSpace.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"

AtlasedSystem::~AtlasedSystem()
{
    for (Enlighten::IGpuTextureUpdater*& output : m_OutputTextures)
    {
        if (m_Atlas != nullptr)
            m_Atlas->users.fetch_sub(1);
        // Updaters live in the kit's memory and free themselves there.
        if (output != nullptr)
            output->Release();
        output = nullptr;
    }
}

bool AtlasedSystem::CommitOutputs()
{
    std::unique_lock<std::mutex> pixels;
    if (m_Atlas != nullptr)
        pixels = std::unique_lock<std::mutex>(m_Atlas->pixelLock);
    if (!Enlighten::CpuSystem::CommitOutputs())
        return false;
    if (m_Atlas != nullptr)
        for (int32_t k = 0; k < 2; ++k)
        {
            // Ready before changed: the main thread uploads on changed and trusts ready then.
            m_Atlas->ready[k].store(m_SolutionSpace->IsOutputValid(k) ? 1 : 0);
            m_Atlas->changed[k].store(1);
        }
    return true;
}
