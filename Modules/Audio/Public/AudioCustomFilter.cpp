/*
 * Runs a script's audio callback inside the kit's mixer by wrapping it in a DSP unit. EnsureDSP
 * builds the unit together with a heap record, and that record, not the filter, is the unit's user
 * data. ReadCallback reaches the filter through the record under its mutex, fills a managed array,
 * invokes the script and copies the result out. Release cuts the record's link to the filter
 * before giving the unit back, and ReleaseCallback then frees the record.
 */
#include "Modules/Audio/Public/AudioCustomFilter.h"
#include <cstring>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioScriptBufferManager.h"
#include "Modules/Audio/Public/SampleClip.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
const char* const kFMODCheckPath = "Modules/Audio/Public/AudioCustomFilter";
} // namespace

// EnsureDSP may leave m_DSP null, when audio is disabled or the kit has no system; GetOrCreateDSP
// then tries again on each call.
AudioCustomFilter::AudioCustomFilter(MonoBehaviour& behaviour) : m_Behaviour(&behaviour)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddCustomFilter(*this);
    EnsureDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    // Goes first so that ReadCallback finds no filter in the record while the rest of this object
    // is torn down.
    Release();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveCustomFilter(*this);
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        EnsureDSP();
    return m_DSP;
}

void AudioCustomFilter::EnsureDSP()
{
    if (!IsAudioEnabled())
        return;
    AudioManager& manager = GetAudioManager();
    if (manager.GetFMODSystem() == nullptr)
        return;
    if (m_DSP == nullptr)
    {
        AudioKitDSPDescription description;
        std::memset(&description, 0, sizeof(description));
        description.read = &ReadCallback;
        description.release = &ReleaseCallback;
        // Belongs to the unit once createDSP succeeds, and ReleaseCallback frees it; after a
        // failed create the branch below has to.
        CallbackData* data = VZ_NEW(CallbackData, kMemAudio)();
        data->filter = this;
        description.userData = data;
        // The script and its wrapper are fixed for the filter's life; the mixer thread reads these.
        m_Instance = m_Behaviour->GetInstance();
        m_Method = m_Behaviour->GetMethod(kSlotOnAudioFilterRead);
        m_InstanceID = m_Behaviour->GetInstanceID();
        if (CheckFMODResult(manager.GetFMODSystem()->createDSP(&description, &m_DSP), kFMODCheckPath, __LINE__,
                            "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)") != kAudioOk)
        {
            VZ_DELETE(data, kMemAudio);
            m_DSP = nullptr;
            return;
        }
        // Matches the record's enabled flag, which starts false; SetBypass later moves the two
        // together.
        m_DSP->setBypass(true);
    }
    // Release nulls the domain and ReadCallback skips the script while it is null, so a new unit
    // needs it set again.
    m_Domain = scripting_domain_get();
    manager.GetScriptBufferManager();
}

// The user data is cast unchecked, so dsp has to be a unit made by EnsureDSP. The release store
// pairs with the acquire load in ReadCallback.
void AudioCustomFilter::SetBypass(FMOD::DSP* dsp, bool bypass)
{
    if (dsp == nullptr)
        return;
    void* userData = nullptr;
    if (dsp->getUserData(&userData) == kAudioOk && userData != nullptr)
        static_cast<CallbackData*>(userData)->enabled.store(!bypass, std::memory_order_release);
    dsp->setBypass(bypass);
}

void AudioCustomFilter::Release()
{
    if (m_DSP != nullptr)
    {
        void* userData = nullptr;
        if (m_DSP->getUserData(&userData) == kAudioOk && userData != nullptr)
        {
            // A block still running on the mixer thread ends before this returns, or sees no filter.
            CallbackData* data = static_cast<CallbackData*>(userData);
            // ReadCallback holds this mutex for its whole block, so the wait can last as long as a
            // script call. The guard's scope ends before the unit is released, because
            // ReleaseCallback deletes the record and the mutex inside it.
            std::lock_guard<std::mutex> guard(data->mutex);
            data->filter = nullptr;
        }
        CheckFMODResult(m_DSP->release(), kFMODCheckPath, __LINE__, "m_DSP->release()");
        m_DSP = nullptr;
    }
    m_Domain = nullptr;
}

FMOD_RESULT AudioCustomFilter::ReadCallback(FMOD::DSP* dsp, float* in, float* out, unsigned length, int inChannels,
                                            int outChannels)
{
    void* userData = nullptr;
    const FMOD_RESULT result = dsp->getUserData(&userData);
    if (result != kAudioOk)
        return result;
    if (userData == nullptr)
        return kAudioOk;
    CallbackData* data = static_cast<CallbackData*>(userData);
    std::lock_guard<std::mutex> guard(data->mutex);
    AudioCustomFilter* filter = data->filter;
    if (filter == nullptr || !data->enabled.load(std::memory_order_acquire) || filter->m_Domain == nullptr)
        return kAudioOk;
    AudioManager* manager = GetAudioManagerPtr();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetExistingScriptBufferManager() : nullptr;
    if (buffers == nullptr || filter->m_Instance == nullptr || filter->m_Method == nullptr)
        return kAudioOk;
    if (scripting_thread_attach(filter->m_Domain) == nullptr)
        return kAudioOk;
    // The array takes the output channel count; a mono input going to stereo reaches the script as
    // zeros, not as an upmix.
    const int channels = outChannels;
    // Counts samples over all channels: a length of 1024 with 2 channels gives 2048 floats, 8192
    // bytes.
    const uint32_t count = length * static_cast<uint32_t>(channels);
    // The array comes from the manager, not from this filter, so the lock covers the fill, the
    // call and the copy back. It is taken after the record's mutex, and code needing both must
    // keep that order to avoid a deadlock.
    std::lock_guard<std::mutex> bufferGuard(buffers->m_FilterMutex);
    ScriptingArrayPtr array = buffers->GetFilterBuffer(count);
    if (array == nullptr)
        return kAudioOk;
    float* samples = static_cast<float*>(scripting_array_element_address(array, sizeof(float), 0));
    // The script sees the block in the layout it leaves this unit in.
    if (inChannels == outChannels)
        std::memcpy(samples, in, count * sizeof(float));
    else
        std::memset(samples, 0, count * sizeof(float));
    ScriptingInvocation invocation(filter->m_Instance, filter->m_Method);
    invocation.SetLogContext(filter->m_InstanceID);
    invocation.AddArray(array);
    invocation.AddInt(channels);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // A script that throws may have left the array half written, so its contents are dropped.
    if (exception == nullptr)
        std::memcpy(out, samples, count * sizeof(float));
    return kAudioOk;
}

FMOD_RESULT AudioCustomFilter::ReleaseCallback(FMOD::DSP* dsp)
{
    void* userData = nullptr;
    const FMOD_RESULT result = dsp->getUserData(&userData);
    if (result != kAudioOk)
        return result;
    // The kit calls this once the unit is out of the graph: no block can reach the record any more.
    VZ_DELETE(static_cast<CallbackData*>(userData), kMemAudio);
    return kAudioOk;
}
