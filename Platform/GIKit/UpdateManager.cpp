#include "Platform/GIKit/UpdateManager.h"
#include <cstring>
#include <utility>
#include <vector>

namespace Enlighten
{
UpdateManager::UpdateManager() : m_Worker(&UpdateManager::WorkerLoop, this)
{
}

UpdateManager::~UpdateManager()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
    }
    m_Changed.notify_all();
    m_Worker.join();
}

void UpdateManager::Enqueue(std::function<void()> command)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Count < kRingCapacity; });
    m_Ring[(m_Head + m_Count) % kRingCapacity] = std::move(command);
    ++m_Count;
    ++m_Queued;
    lock.unlock();
    m_Changed.notify_all();
}

void UpdateManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stop || m_Count > 0; });
        if (m_Count == 0)
            return;
        std::function<void()> command = std::move(m_Ring[m_Head]);
        m_Head = (m_Head + 1) % kRingCapacity;
        --m_Count;
        lock.unlock();
        m_Changed.notify_all();
        command();
        lock.lock();
        ++m_Done;
        m_Changed.notify_all();
    }
}

void UpdateManager::Flush()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    const uint64_t target = m_Queued;
    m_Changed.wait(lock, [&] { return m_Done >= target; });
}

void UpdateManager::SetEnvironment(const float* rgba, size_t texelCount)
{
    // The texels are copied into the command: the caller's buffer may change once this returns.
    std::vector<float> texels(rgba, rgba + texelCount * 4);
    Enqueue([this, texels] {
        double sum[3] = {0, 0, 0};
        const size_t count = texels.size() / 4;
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += texels[i * 4 + c];
        for (int c = 0; c < 3; ++c)
            m_Environment[c] = count > 0 ? float(sum[c] / double(count)) : 0.0f;
    });
}

void UpdateManager::AddSystem(uint64_t id, const float albedoAverage[3], IGpuTextureUpdater* updater)
{
    System system{{albedoAverage[0], albedoAverage[1], albedoAverage[2]}, updater};
    Enqueue([this, id, system] { m_Systems[id] = system; });
}

void UpdateManager::RemoveSystem(uint64_t id)
{
    Enqueue([this, id] { m_Systems.erase(id); });
}

void UpdateManager::Solve()
{
    Enqueue([this] { RunSolve(); });
}

bool UpdateManager::SetWorkerProperties(const int32_t values[5])
{
    if (values[4] <= 0)
        return false;
    std::vector<int32_t> copy(values, values + 5);
    Enqueue([this, copy] { std::memcpy(m_WorkerProperties, copy.data(), sizeof(m_WorkerProperties)); });
    return true;
}

void UpdateManager::RunSolve()
{
    for (auto& entry : m_Systems)
    {
        const System& system = entry.second;
        if (system.updater == nullptr)
            continue;
        uint32_t rowPitch = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* rows = static_cast<uint8_t*>(system.updater->Lock(rowPitch, width, height));
        if (rows == nullptr)
            continue;
        const float texel[4] = {m_Environment[0] * system.albedo[0], m_Environment[1] * system.albedo[1],
                                m_Environment[2] * system.albedo[2], 1.0f};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(rows + size_t(y) * rowPitch + size_t(x) * sizeof(texel), texel, sizeof(texel));
        system.updater->Unlock();
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_SolveCount;
}

uint64_t UpdateManager::GetSolveCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SolveCount;
}
} // namespace Enlighten
