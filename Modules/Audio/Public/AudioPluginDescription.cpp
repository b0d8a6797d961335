/*
 * Forwards the kit's DSP callbacks to a plug-in's own callbacks and builds the kit description
 * that makes this possible. Create copies a definition and points the kit description at the
 * Bridge functions; these find the plug-in through the AudioEffectState kept as the unit's user
 * data. BridgeCreate prepares that state before the plug-in sees it, BridgeProcess refreshes it
 * before processing, and BridgeRelease tears it down and gives back one reference on the
 * description. BridgeCreate takes no reference itself, so the state must arrive already holding
 * one.
 */
#include "Modules/Audio/Public/AudioPluginDescription.h"
#include <cstring>
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Null for a missing unit, a failed lookup or a unit whose user data was cleared; the callbacks
// then answer kAudioErrInvalidHandle.
AudioEffectState* GetState(FMOD::DSP* dsp)
{
    void* userData = nullptr;
    if (dsp == nullptr || dsp->getUserData(&userData) != kAudioOk)
        return nullptr;
    return static_cast<AudioEffectState*>(userData);
}

// The plug-in's own error numbers are not passed on: zero is success, and any other value,
// positive or negative, becomes the same kit error.
FMOD_RESULT ToKitResult(int result)
{
    return result == 0 ? kAudioOk : kAudioErrUnsupported;
}

void RefreshFromShared(AudioEffectState* state)
{
    const AudioEffectSharedState& shared = *state->shared;
    // The main thread stores these two in every update while the mixer runs (AudioManager::Update).
    const uint32_t flags = __atomic_load_n(&shared.flags, __ATOMIC_RELAXED);
    // The low two bits come from the shared state, the others belong to this unit and must
    // survive. With unit flags 13 and shared flags 6 the result is (13 & ~3) | (6 & 3) = 12 | 2 =
    // 14.
    state->flags = (state->flags & ~3u) | (flags & 3u);
    state->currdsptick = shared.currdsptick;
    state->samplerate = __atomic_load_n(&shared.samplerate, __ATOMIC_RELAXED);
    state->dspbuffersize = shared.dspbuffersize;
}

bool IsSpatializer(const AudioEffectState* state)
{
    return (state->description->definition.flags & AudioEffectDefinition::kIsSpatializer) != 0;
}

FMOD_RESULT BridgeCreate(FMOD::DSP* dsp)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    // Done before the plug-in's create runs, so that it can already read the sample rate and
    // buffer size.
    RefreshFromShared(state);
    if (IsSpatializer(state))
    {
        // BridgeRelease deletes this under the same IsSpatializer test, so the description's flag
        // must not change while a unit lives.
        AudioSpatializerData* data = VZ_NEW(AudioSpatializerData, kMemAudio)();
        std::memset(data, 0, sizeof(*data));
        // Index i * 5 walks the diagonal of a 4x4 matrix (0, 5, 10, 15), so both matrices start as
        // identity.
        for (int i = 0; i < 4; ++i)
        {
            data->listenermatrix[i * 5] = 1.0f;
            data->sourcematrix[i * 5] = 1.0f;
        }
        state->spatializerdata = data;
    }
    const AudioEffectCallback create = state->description->definition.create;
    return create != nullptr ? ToKitResult(create(state)) : kAudioOk;
}

FMOD_RESULT BridgeRelease(FMOD::DSP* dsp)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    // Cleared first: a later callback on this unit gets a null state instead of a freed one.
    dsp->setUserData(nullptr);
    AudioPluginDescription* description = state->description;
    const AudioEffectCallback release = description->definition.release;
    // The plug-in's release runs while the spatializer data and the data links still exist, since
    // it may read them.
    const int result = release != nullptr ? release(state) : 0;
    if (IsSpatializer(state))
        VZ_DELETE(state->spatializerdata, kMemAudio);
    ReleasePluginDataLinks(*state);
    // Comes after IsSpatializer, which reads the description: this may drop the last reference and
    // free it.
    description->Release();
    VZ_FREE(kMemAudio, state);
    return ToKitResult(result);
}

FMOD_RESULT BridgeReset(FMOD::DSP* dsp)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    const AudioEffectCallback reset = state->description->definition.reset;
    return reset != nullptr ? ToKitResult(reset(state)) : kAudioOk;
}

FMOD_RESULT BridgeProcess(FMOD::DSP* dsp, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    RefreshFromShared(state);
    ReceivePluginData(*state);
    const bool clearsSideChain =
        state->sidechainbuffer != nullptr && (state->flags & AudioEffectState::kIsSideChainTarget) != 0;
    const size_t sideChainBytes = size_t(length) * size_t(inChannels > 0 ? inChannels : 0) * sizeof(float);
    // After a gap the side-chain source has not written this block: what is there is stale.
    const bool stale = state->currdsptick - state->prevdsptick > length;
    // With blocks of 1024 frames, ticks 4096 then 5120 differ by 1024 and the buffer is current;
    // 4096 then 6144 differ by 2048, so it is zeroed before the plug-in reads it.
    if (clearsSideChain && stale)
        std::memset(state->sidechainbuffer, 0, sideChainBytes);
    const AudioEffectProcessCallback process = state->description->definition.process;
    const int result = process != nullptr ? process(state, in, out, length, inChannels, outChannels) : 0;
    // A current buffer is zeroed only once the plug-in has read it, so that the next block's
    // side-chain input does not mix with this one's.
    if (clearsSideChain && !stale)
        std::memset(state->sidechainbuffer, 0, sideChainBytes);
    // Stored last, because the stale test above needs the tick of the previous processed block.
    state->prevdsptick = state->currdsptick;
    return ToKitResult(result);
}

FMOD_RESULT BridgeSetPosition(FMOD::DSP* dsp, unsigned position)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    const AudioEffectSetPositionCallback setPosition = state->description->definition.setposition;
    return setPosition != nullptr ? ToKitResult(setPosition(state, position)) : kAudioOk;
}

FMOD_RESULT BridgeSetParameter(FMOD::DSP* dsp, int index, float value)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    const AudioEffectSetFloatParameterCallback set = state->description->definition.setfloatparameter;
    return set != nullptr ? ToKitResult(set(state, index, value)) : kAudioOk;
}

FMOD_RESULT BridgeGetParameter(FMOD::DSP* dsp, int index, float* value, char* valueText)
{
    AudioEffectState* state = GetState(dsp);
    if (state == nullptr)
        return kAudioErrInvalidHandle;
    const AudioEffectGetFloatParameterCallback get = state->description->definition.getfloatparameter;
    return get != nullptr ? ToKitResult(get(state, index, value, valueText)) : kAudioOk;
}

char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(VZ_MALLOC(kMemAudio, size));
    std::memcpy(copy, text, size);
    return copy;
}
} // namespace

// Works from the caller's definition without keeping its parameter array, which may go away
// afterwards. With no parameters both arrays stay null, and Release relies on that.
AudioPluginDescription* AudioPluginDescription::Create(const AudioEffectDefinition& definition)
{
    // Parameters announced without their records cannot be copied.
    if (definition.numparameters != 0 && definition.paramdefs == nullptr)
        return nullptr;
    AudioPluginDescription* description = VZ_NEW(AudioPluginDescription, kMemAudio)();
    std::memset(description, 0, sizeof(*description));
    description->definition = definition;
    // The name may fill its array without a terminator, so the last byte is forced to zero.
    description->definition.name[sizeof(description->definition.name) - 1] = '\0';
    description->refCount = 1;

    const uint32_t count = definition.numparameters;
    AudioEffectParameterDefinition* parameters = nullptr;
    AudioKitDSPParameterDesc* fmodParameters = nullptr;
    if (count != 0)
    {
        parameters = static_cast<AudioEffectParameterDefinition*>(
            VZ_MALLOC(kMemAudio, sizeof(AudioEffectParameterDefinition) * count));
        std::memcpy(parameters, definition.paramdefs, sizeof(AudioEffectParameterDefinition) * count);
        fmodParameters =
            static_cast<AudioKitDSPParameterDesc*>(VZ_MALLOC(kMemAudio, sizeof(AudioKitDSPParameterDesc) * count));
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioEffectParameterDefinition& source = parameters[i];
            AudioKitDSPParameterDesc& target = fmodParameters[i];
            std::memset(&target, 0, sizeof(target));
            target.min = source.min;
            target.max = source.max;
            target.defaultValue = source.defaultval;
            // One byte less than the target is copied; the memset above left the last one zero, so
            // the text stays terminated even when it is cut.
            std::memcpy(target.name, source.name, sizeof(target.name) - 1);
            std::memcpy(target.label, source.unit, sizeof(target.label) - 1);
            // Each kit record owns its text, which Release frees one by one; a null description
            // stays null.
            target.description = CopyText(source.description);
        }
    }
    // Replaces the caller's pointer that the struct assignment brought along. Without this,
    // Release would free the caller's array.
    description->definition.paramdefs = parameters;

    AudioKitDSPDescription& fmod = description->fmodDescription;
    std::memcpy(fmod.name, description->definition.name, sizeof(fmod.name));
    fmod.create = &BridgeCreate;
    fmod.release = &BridgeRelease;
    fmod.reset = &BridgeReset;
    fmod.read = &BridgeProcess;
    fmod.setPosition = &BridgeSetPosition;
    fmod.setParameter = &BridgeSetParameter;
    fmod.getParameter = &BridgeGetParameter;
    fmod.numParameters = static_cast<int>(count);
    fmod.parameters = fmodParameters;
    return description;
}

void AudioPluginDescription::AddRef()
{
    // A plain int: calls to AddRef and Release must not overlap on different threads.
    ++refCount;
}

void AudioPluginDescription::Release()
{
    if (--refCount > 0)
        return;
    AudioKitDSPParameterDesc* fmodParameters = const_cast<AudioKitDSPParameterDesc*>(fmodDescription.parameters);
    if (fmodParameters != nullptr)
    {
        // The texts go before the array that points at them, and the array before the object that
        // holds its address and length.
        for (int i = 0; i < fmodDescription.numParameters; ++i)
            if (fmodParameters[i].description != nullptr)
                VZ_FREE(kMemAudio, const_cast<char*>(fmodParameters[i].description));
        VZ_FREE(kMemAudio, fmodParameters);
    }
    if (definition.paramdefs != nullptr)
        VZ_FREE(kMemAudio, definition.paramdefs);
    AudioPluginDescription* self = this;
    VZ_DELETE(self, kMemAudio);
}
