#include "Platform/GIKit/UpdateManager.h"
#include <algorithm>
#include <cmath>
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
        std::lock_guard<std::mutex> lock(m_Lock);
        for (int c = 0; c < 3; ++c)
            m_Environment[c] = count > 0 ? float(sum[c] / double(count)) : 0.0f;
        m_HasEnvironment = true;
    });
}

void UpdateManager::RemoveEnvironment()
{
    Enqueue([this] {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Environment[0] = m_Environment[1] = m_Environment[2] = 0.0f;
        m_HasEnvironment = false;
    });
}

bool UpdateManager::HasEnvironment() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_HasEnvironment;
}

void UpdateManager::GetEnvironmentAverage(float out[3]) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::copy(m_Environment, m_Environment + 3, out);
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

namespace
{
uint32_t PackRGB9E5(const float rgb[3])
{
    const float kMax = 65408.0f; // (511 / 512) x 2^16
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::min(std::max(rgb[i], 0.0f), kMax);
    const float largest = std::max(c[0], std::max(c[1], c[2]));
    int exponent = std::max(-16, int(std::floor(std::log2(std::max(largest, 1e-30f))))) + 1 + 15;
    float scale = std::ldexp(1.0f, exponent - 15 - 9);
    if (int(std::floor(largest / scale + 0.5f)) == 512)
    {
        ++exponent;
        scale *= 2.0f;
    }
    uint32_t packed = uint32_t(exponent) << 27;
    for (int i = 0; i < 3; ++i)
        packed |= uint32_t(std::floor(c[i] / scale + 0.5f)) << (9 * i);
    return packed;
}

// RGBM over a range of 5: the multiplier in alpha, rounded up so the colour fits.
uint32_t PackRGBM(const float rgb[3])
{
    const float largest = std::max(rgb[0], std::max(rgb[1], rgb[2]));
    const float m = std::ceil(std::min(std::max(largest / 5.0f, 1e-6f), 1.0f) * 255.0f) / 255.0f;
    uint8_t bytes[4];
    for (int i = 0; i < 3; ++i)
        bytes[i] = uint8_t(std::floor(std::min(std::max(rgb[i] / (m * 5.0f), 0.0f), 1.0f) * 255.0f + 0.5f));
    bytes[3] = uint8_t(m * 255.0f + 0.5f);
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}
} // namespace

void UpdateManager::RunSolve()
{
    for (auto& entry : m_Systems)
    {
        const System& system = entry.second;
        IGpuTextureUpdater* updater = system.updater;
        if (updater == nullptr)
            continue;
        uint8_t* rows = static_cast<uint8_t*>(updater->GetTextureData(0));
        if (rows == nullptr)
            continue;
        const size_t rowPitch = size_t(updater->GetRowPitch());
        const int32_t width = updater->GetWidth();
        const int32_t height = updater->GetHeight();
        const float texel[4] = {m_Environment[0] * system.albedo[0], m_Environment[1] * system.albedo[1],
                                m_Environment[2] * system.albedo[2], 1.0f};
        uint8_t bytes[16];
        size_t texelSize = 4;
        if (updater->IsFormat(kGpuTextureFormatRGB9E5))
        {
            const uint32_t packed = PackRGB9E5(texel);
            std::memcpy(bytes, &packed, 4);
        }
        else if (updater->IsFormat(kGpuTextureFormatRGBM))
        {
            const uint32_t packed = PackRGBM(texel);
            std::memcpy(bytes, &packed, 4);
        }
        else
        {
            std::memcpy(bytes, texel, sizeof(texel));
            texelSize = sizeof(texel);
        }
        updater->BeginUpdate();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(rows + size_t(y) * rowPitch + size_t(x) * texelSize, bytes, texelSize);
        updater->EndUpdate();
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_SolveCount;
}

uint64_t UpdateManager::GetSolveCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SolveCount;
}

namespace
{
size_t LightDataSize(int32_t kind)
{
    switch (kind)
    {
        case kLightKindSpot: return sizeof(Spotlight);
        case kLightKindPoint: return sizeof(PointLight);
        case kLightKindDirectional: return sizeof(DirectionalLight);
        default: return 0;
    }
}
} // namespace

void UpdateManager::UpdateLight(const LightUpdateInfo& info)
{
    const LightHeader* header = static_cast<const LightHeader*>(info.m_Data);
    const size_t size = header != nullptr ? LightDataSize(header->m_Type) : 0;
    if (size == 0)
        return;
    // The data is copied now: the caller's record may change before the worker runs.
    const uint8_t* bytes = static_cast<const uint8_t*>(info.m_Data);
    std::vector<uint8_t> data(bytes, bytes + size);
    const Geo::GeoGuid guid = info.m_Guid;
    Enqueue([this, guid, data] {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Lights[guid] = data;
    });
}

void UpdateManager::RemoveLight(const Geo::GeoGuid& guid)
{
    Enqueue([this, guid] {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Lights.erase(guid);
    });
}

size_t UpdateManager::GetLightCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Lights.size();
}

int32_t UpdateManager::GetLightKind(const Geo::GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Lights.find(guid);
    if (found == m_Lights.end())
        return -1;
    LightHeader header;
    std::memcpy(&header, found->second.data(), sizeof(header));
    return header.m_Type;
}

bool UpdateManager::GetLightData(const Geo::GeoGuid& guid, void* out, size_t size) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Lights.find(guid);
    if (found == m_Lights.end() || found->second.size() != size)
        return false;
    std::memcpy(out, found->second.data(), size);
    return true;
}

uint64_t UpdateManager::GetQueuedCommandCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queued;
}
} // namespace Enlighten
