/*
 * Keeps two managed float arrays alive through garbage collector handles and lends them out at the
 * length a caller needs. Both getters go through Resolve, which falls back on Replace when the
 * array is missing or too small. The getters take no lock themselves, whereas Allocate takes both,
 * the filter lock first.
 */
#include "Modules/Audio/Public/AudioScriptBufferManager.h"
#include <algorithm>
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/SampleClip.h"
#include "Platform/AudioKit/System.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
const uint32_t kPCMBufferCapacity = 4096;
} // namespace

AudioScriptBufferManager::AudioScriptBufferManager()
{
    Allocate();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    if (m_PCMBuffer != 0)
        scripting_gchandle_free(m_PCMBuffer);
    if (m_FilterBuffer != 0)
        scripting_gchandle_free(m_FilterBuffer);
}

void AudioScriptBufferManager::Replace(uint32_t& handle, uint32_t& capacity, uint32_t length)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
    // The old handle goes first and both fields are zeroed, so each early return below leaves a
    // consistent "no array" state.
    if (handle != 0)
        scripting_gchandle_free(handle);
    handle = 0;
    capacity = 0;
    if (common == nullptr || common->floatSingle == nullptr || length == 0)
        return;
    ScriptingArrayPtr array = scripting_array_new(common->floatSingle, sizeof(float), length);
    if (array == nullptr)
        return;
    handle = scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(array), false);
    capacity = length;
}

void AudioScriptBufferManager::Allocate()
{
    if (!IsAudioEnabled())
        return;
    AudioManager& manager = GetAudioManager();
    FMOD::System* system = manager.GetFMODSystem();
    if (system == nullptr)
        return;
    // The kit's lock is taken before these (the mixer holds it while it runs a script), never after.
    unsigned blockLength = 0;
    system->getDSPBufferSize(&blockLength, nullptr);
    int outputChannels = 0;
    int maxInputChannels = 0;
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    std::lock_guard<std::mutex> filterLock(m_FilterMutex);
    std::lock_guard<std::mutex> pcmLock(m_PCMMutex);
    Replace(m_PCMBuffer, m_PCMBufferCapacity, kPCMBufferCapacity);
    // Room for one block on the widest side: 1024 frames with 2 outputs and 6 inputs give 6144
    // floats. The 1 keeps a zero channel count from giving length 0.
    Replace(m_FilterBuffer, m_FilterBufferCapacity,
            blockLength * static_cast<uint32_t>(std::max(std::max(outputChannels, maxInputChannels), 1)));
}

ScriptingArrayPtr AudioScriptBufferManager::Resolve(uint32_t& handle, uint32_t& capacity, uint32_t length)
{
    // A longer request than the array was made for gets a larger array rather than a length field
    // that would let the script write past the end.
    if (length > capacity || handle == 0)
        Replace(handle, capacity, std::max(length, capacity));
    // Still 0 when Replace could not make an array.
    if (handle == 0)
        return nullptr;
    ScriptingArrayPtr array = reinterpret_cast<ScriptingArrayPtr>(scripting_gchandle_get_target(handle));
    // Only the visible length changes. The capacity remembers the real size, so 1024 after 256
    // needs no new array.
    if (array != nullptr)
        array->length = length;
    return array;
}

ScriptingArrayPtr AudioScriptBufferManager::GetFilterBuffer(uint32_t length)
{
    return Resolve(m_FilterBuffer, m_FilterBufferCapacity, length);
}

ScriptingArrayPtr AudioScriptBufferManager::GetPCMBuffer(uint32_t length)
{
    return Resolve(m_PCMBuffer, m_PCMBufferCapacity, length);
}
