#pragma once
#include <cstdint>
#include <mutex>
#include "Platform/VO2ROD/ScriptingAPI.h"

// The two managed float arrays through which samples reach scripts: one for script filters, one
// for the PCM readers of script clips. Each is allocated once and handed out with its visible
// length set to what the caller asked for, so no block allocates. Callers hold the matching mutex
// while they use an array.
class AudioScriptBufferManager
{
public:
    AudioScriptBufferManager();
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // Sizes the filter array for the system's block and channel counts; the PCM array holds 4096.
    void Allocate();
    // Null without a managed runtime. A request beyond the capacity grows the array to it.
    ScriptingArrayPtr GetFilterBuffer(uint32_t length);
    ScriptingArrayPtr GetPCMBuffer(uint32_t length);

    uint32_t GetFilterBufferCapacity() const { return m_FilterBufferCapacity; }
    uint32_t GetPCMBufferCapacity() const { return m_PCMBufferCapacity; }

    std::mutex m_FilterMutex;
    std::mutex m_PCMMutex;

private:
    static ScriptingArrayPtr Resolve(uint32_t& handle, uint32_t& capacity, uint32_t length);
    static void Replace(uint32_t& handle, uint32_t& capacity, uint32_t length);

    uint32_t m_PCMBuffer = 0;
    uint32_t m_PCMBufferCapacity = 0;
    uint32_t m_FilterBuffer = 0;
    uint32_t m_FilterBufferCapacity = 0;
};
