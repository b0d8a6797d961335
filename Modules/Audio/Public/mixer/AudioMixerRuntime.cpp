#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include <cmath>
#include <cstring>
#include <limits>
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioFastMath.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Modules/Audio/Public/mixer/AudioMixerUnits.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

using namespace audio::mixer;

namespace
{
const char* const kRuntimePath = "Modules/Audio/Public/mixer/audiomixerruntime";
const float kNegativeInfinity = -std::numeric_limits<float>::infinity();

// The mixer's own console form of a failed kit call; the work goes on.
FMOD_RESULT CheckMixerResult(FMOD_RESULT result, int line)
{
    if (result != kAudioOk)
        PrintfConsole("FMOD error in %s line %d: code=%s (%d)\n", kRuntimePath, line, FMODErrorString(result), result);
    return result;
}
#define MIXER_CHECK(call) CheckMixerResult((call), __LINE__)

template <class T> T* AllocateArray(animcore::memory::RuntimeBaseAllocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(count * sizeof(T), alignof(T));
    if (memory != nullptr)
        std::memset(memory, 0, count * sizeof(T));
    return static_cast<T*>(memory);
}

enum OwnUnit
{
    kUnitDuckVolume,
    kUnitReceive,
    kUnitSend,
    kUnitEmbeddedFader,
    kUnitVUFader,
};

FMOD::DSP* CreateOwnUnit(AudioMixerRuntime& runtime, OwnUnit unit, FMOD::System* system, void* data, float* sideChain)
{
    AudioEffectPlugin* plugin = runtime.ownUnits[unit];
    return plugin != nullptr ? plugin->CreateDSP(system, data, sideChain, nullptr, nullptr) : nullptr;
}

void AddUnitBypassed(FMOD::ChannelGroup* group, FMOD::DSP* dsp)
{
    if (dsp == nullptr || group == nullptr)
        return;
    MIXER_CHECK(dsp->setBypass(true));
    MIXER_CHECK(group->addDSP(dsp, nullptr));
}

bool AnyChannelPlaying(FMOD::ChannelGroup* group, int depth)
{
    if (group == nullptr || depth > 64)
        return false;
    int channels = 0;
    if (group->getNumChannels(&channels) == kAudioOk)
        for (int i = 0; i < channels; ++i)
        {
            FMOD::Channel* channel = nullptr;
            bool playing = false;
            if (group->getChannel(i, &channel) == kAudioOk && channel != nullptr &&
                channel->isPlaying(&playing) == kAudioOk && playing)
                return true;
        }
    int groups = 0;
    if (group->getNumGroups(&groups) == kAudioOk)
        for (int i = 0; i < groups; ++i)
        {
            FMOD::ChannelGroup* child = nullptr;
            if (group->getGroup(i, &child) == kAudioOk && AnyChannelPlaying(child, depth + 1))
                return true;
        }
    return false;
}

void ApplyBypass(const AudioMixerConstant& constant, const AudioMixerRuntime& runtime, uint32_t e)
{
    const EffectConstant& effect = constant.effects[e];
    const MixerEffectState& state = runtime.effectStates[e];
    if (state.dsp == nullptr)
        return;
    const float f = state.wetLevel;
    const bool off = f == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass;
    const bool bypassed = off && (effect.type >= 0 || (f == 0.0f && effect.type == kEffectSend));
    bool current = false;
    MIXER_CHECK(state.dsp->getBypass(&current));
    if (current != bypassed)
        MIXER_CHECK(state.dsp->setBypass(bypassed));
}
} // namespace

namespace audio
{
namespace mixer
{
float DecibelsToGain(float decibels)
{
    if (decibels <= -80.0f)
        return 0.0f;
    return FastExp2(3.322996f * 0.05f * decibels);
}

float TransitionValue(int32_t type, float a, float b, float t)
{
    if (a == b)
        return b;
    switch (type)
    {
        case kTransitionLinear:
            return a + t * (b - a);
        case kTransitionSmoothStep:
        {
            const float w = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            return a + (3.0f * w * w - 2.0f * w * w * w) * (b - a);
        }
        case kTransitionSquared:
            return a + t * t * (b - a);
        case kTransitionSquareRoot:
            return a + std::sqrt(t) * (b - a);
        case kTransitionJumpAtStart:
            return t > 1e-9f ? b : a;
        case kTransitionJumpAtEnd:
            return t < 1.0f ? a : b;
        default:
            return 0.0f;
    }
}
} // namespace mixer
} // namespace audio

void MixerFaderState::Init(float sampleRate)
{
    rmsCoefficient = FastBlendPower(0.99f, 0.3f * sampleRate);
    peakDecay = 1.0f - FastBlendPower(0.9f, 1.7f * sampleRate);
    holdDecay = FastExp2(3.322996f * (-0.5f / sampleRate));
    holdFrames = static_cast<int32_t>(2.0f * sampleRate);
}

AudioMixerRuntime* AudioMixerRuntime::Create(const AudioMixerConstant& constant, FMOD::System* system,
                                             animcore::memory::RuntimeBaseAllocator& allocator, int startSnapshot,
                                             bool suspendEnabled)
{
    if (system == nullptr)
        return nullptr;
    AudioMixerRuntime* runtime = AllocateArray<AudioMixerRuntime>(allocator, 1);
    if (runtime == nullptr)
        return nullptr;
    const uint32_t groupCount = constant.groupCount;
    const uint32_t effectCount = constant.effectCount;
    const uint32_t exposedCount = constant.exposedParameterCount;
    const uint32_t n = constant.GetParameterCount();
    runtime->constant = &constant;
    runtime->groupChannelGroups = AllocateArray<FMOD::ChannelGroup*>(allocator, groupCount);
    runtime->vuUnits = AllocateArray<FMOD::DSP*>(allocator, groupCount);
    runtime->faderStates = AllocateArray<MixerFaderState>(allocator, groupCount);
    runtime->vuStates = AllocateArray<MixerFaderState>(allocator, groupCount);
    runtime->effectStates = AllocateArray<MixerEffectState>(allocator, effectCount);
    runtime->parameterCount = n;
    runtime->startValues = AllocateArray<float>(allocator, n);
    runtime->currentValues = AllocateArray<float>(allocator, n);
    runtime->lastAppliedValues = AllocateArray<float>(allocator, n);
    runtime->changed = AllocateArray<bool>(allocator, n);
    runtime->exposedValues = AllocateArray<float>(allocator, exposedCount);
    runtime->groupMuted = AllocateArray<bool>(allocator, groupCount);
    if (runtime->groupChannelGroups == nullptr || runtime->vuUnits == nullptr || runtime->faderStates == nullptr ||
        runtime->vuStates == nullptr || (effectCount != 0 && runtime->effectStates == nullptr) ||
        (n != 0 && (runtime->startValues == nullptr || runtime->currentValues == nullptr ||
                    runtime->lastAppliedValues == nullptr || runtime->changed == nullptr)) ||
        (exposedCount != 0 && runtime->exposedValues == nullptr) || runtime->groupMuted == nullptr)
    {
        Destroy(runtime, constant, nullptr, allocator);
        return nullptr;
    }
    runtime->ownUnits[kUnitDuckVolume] = VZ_NEW(AudioEffectPlugin, kMemAudio)(DuckVolumeDefinition());
    runtime->ownUnits[kUnitReceive] = VZ_NEW(AudioEffectPlugin, kMemAudio)(ReceiveDefinition());
    runtime->ownUnits[kUnitSend] = VZ_NEW(AudioEffectPlugin, kMemAudio)(SendDefinition());
    runtime->ownUnits[kUnitEmbeddedFader] = VZ_NEW(AudioEffectPlugin, kMemAudio)(FaderDefinition("EmbeddedFader"));
    runtime->ownUnits[kUnitVUFader] = VZ_NEW(AudioEffectPlugin, kMemAudio)(FaderDefinition("VUFader"));

    const uint32_t snapshotCount = constant.snapshotCount;
    runtime->targetSnapshot = startSnapshot < 0 ? 0 : (static_cast<uint32_t>(startSnapshot) >= snapshotCount
                                                           ? static_cast<int32_t>(snapshotCount) - 1
                                                           : startSnapshot);

    MIXER_CHECK(system->createChannelGroup("MuteGroup", &runtime->muteChannelGroup));
    if (runtime->muteChannelGroup != nullptr)
        MIXER_CHECK(runtime->muteChannelGroup->setMute(true));

    int rate = 48000;
    int channels = 8;
    unsigned bufferLength = 0;
    MIXER_CHECK(system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr));
    MIXER_CHECK(system->getDSPBufferSize(&bufferLength, nullptr));

    for (uint32_t g = 0; g < groupCount; ++g)
    {
        if (g == 0)
        {
            runtime->vuStates[0].Init(static_cast<float>(rate));
            runtime->vuStates[0].flags |= MixerFaderState::kMeter;
        }
        runtime->vuStates[g].flags |= MixerFaderState::kApplyGain;
        const char* name = GetGroupName(constant, g);
        MIXER_CHECK(system->createChannelGroup(name != nullptr ? name : "", &runtime->groupChannelGroups[g]));
    }
    if (runtime->muteChannelGroup != nullptr && runtime->groupChannelGroups[0] != nullptr)
        MIXER_CHECK(runtime->muteChannelGroup->addGroup(runtime->groupChannelGroups[0]));
    for (uint32_t g = 1; g < groupCount; ++g)
    {
        FMOD::ChannelGroup* parent = runtime->groupChannelGroups[constant.groups[g].parentConstantIndex];
        if (parent != nullptr && runtime->groupChannelGroups[g] != nullptr)
            MIXER_CHECK(parent->addGroup(runtime->groupChannelGroups[g]));
    }

    // Side-chain buffers, handed out in effect order; a target beyond the stored buffer count gets none.
    const size_t bufferSamples = size_t(bufferLength) * size_t(channels > 0 ? channels : 0);
    runtime->sideChainMemory = AllocateArray<float>(allocator, bufferSamples * constant.numSideChainBuffers);
    AudioEffectPlugin** plugins = nullptr;
    int pluginCount = 0;
    plugins = GetAudioEffectPlugins(pluginCount);
    auto findPlugin = [&](const char* name) -> AudioEffectPlugin* {
        for (int p = 0; name != nullptr && p < pluginCount; ++p)
            if (plugins[p] != nullptr && plugins[p]->GetDefinition() != nullptr &&
                std::strcmp(plugins[p]->GetDefinition()->name, name) == 0)
                return plugins[p];
        return nullptr;
    };
    uint32_t nextBuffer = 0;
    for (uint32_t e = 0; e < effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        bool takesSideChain = effect.type == kEffectDuckVolume || effect.type == kEffectReceive;
        if (effect.type >= kEffectPluginBase)
        {
            AudioEffectPlugin* plugin = findPlugin(GetPluginEffectName(constant, effect.type));
            takesSideChain = plugin != nullptr &&
                             (plugin->GetDefinition()->flags & AudioEffectDefinition::kIsSideChainTarget) != 0;
        }
        if (takesSideChain && nextBuffer < constant.numSideChainBuffers && runtime->sideChainMemory != nullptr)
        {
            runtime->effectStates[e].sideChainBuffer = runtime->sideChainMemory + bufferSamples * nextBuffer++;
            runtime->effectStates[e].sideChainSamples = static_cast<uint32_t>(bufferSamples);
        }
    }

    for (uint32_t e = 0; e < effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectState& state = runtime->effectStates[e];
        const uint32_t g = effect.groupConstantIndex;
        FMOD::ChannelGroup* group = runtime->groupChannelGroups[g];
        int builtType = 1;
        if (effect.type == kEffectDuckVolume || effect.type == kEffectReceive)
        {
            const OwnUnit unit = effect.type == kEffectDuckVolume ? kUnitDuckVolume : kUnitReceive;
            state.dsp = CreateOwnUnit(*runtime, unit, system, unit == kUnitReceive ? &state : nullptr,
                                      state.sideChainBuffer);
            AddUnitBypassed(group, state.dsp);
        }
        else if (effect.type == kEffectSend)
        {
            const uint32_t target = effect.sendTargetEffectIndex;
            if (target >= effectCount || runtime->effectStates[target].sideChainBuffer == nullptr)
                continue;
            state.sideChainBuffer = runtime->effectStates[target].sideChainBuffer;
            state.sideChainSamples = runtime->effectStates[target].sideChainSamples;
            state.dsp = CreateOwnUnit(*runtime, kUnitSend, system, &state, state.sideChainBuffer);
            AddUnitBypassed(group, state.dsp);
        }
        else if (effect.type == kEffectEmbeddedFader)
        {
            MixerFaderState& fader = runtime->faderStates[g];
            state.dsp = CreateOwnUnit(*runtime, kUnitEmbeddedFader, system, &fader, nullptr);
            fader.Init(static_cast<float>(rate));
            fader.flags |= MixerFaderState::kApplyGain;
            runtime->vuStates[g].flags &= ~MixerFaderState::kApplyGain;
            AddUnitBypassed(group, state.dsp);
        }
        else if (effect.type < kEffectPluginBase)
        {
            // Any other kind (a negative one, or 0, which stored constants never hold) is the kit's type 1.
            builtType = effect.type >= 1 ? effect.type : 1;
            if (system->createDSPByType(builtType, &state.dsp) != kAudioOk || state.dsp == nullptr)
            {
                state.dsp = nullptr;
                ErrorString("Could not initialise internal audio effect");
            }
            else if (group != nullptr)
                MIXER_CHECK(group->addDSP(state.dsp, nullptr));
        }
        else
        {
            builtType = 0;
            const char* name = GetPluginEffectName(constant, effect.type);
            AudioEffectPlugin* plugin = findPlugin(name);
            if (plugin == nullptr)
            {
                ErrorString(FormatString("Audio effect %s could not be found. Check that the project contains the "
                                         "correct native audio plugin libraries and that the importer settings are "
                                         "set up correctly.",
                                         name != nullptr ? name : "")
                                .c_str());
                continue;
            }
            state.dsp = plugin->CreateDSP(system, nullptr, state.sideChainBuffer, nullptr, nullptr);
            if (state.dsp == nullptr)
                ErrorString(FormatString("Audio effect %s could not be found. Check that the project contains the "
                                         "correct native audio plugin libraries and that the importer settings are "
                                         "set up correctly.",
                                         plugin->GetName())
                                .c_str());
            else if (group != nullptr)
                MIXER_CHECK(group->addDSP(state.dsp, nullptr));
        }
        if (state.dsp == nullptr)
            ErrorString(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform "
                                     "does not seem to support it.\n",
                                     builtType)
                            .c_str());
    }

    for (uint32_t g = 0; g < groupCount; ++g)
    {
        MixerFaderState& vu = runtime->vuStates[g];
        if ((vu.flags & (MixerFaderState::kApplyGain | MixerFaderState::kMeter)) == 0)
            continue;
        runtime->vuUnits[g] = CreateOwnUnit(*runtime, kUnitVUFader, system, &vu, nullptr);
        AddUnitBypassed(runtime->groupChannelGroups[g], runtime->vuUnits[g]);
    }

    for (uint32_t e = 0; e < effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectState& state = runtime->effectStates[e];
        state.wetLevel = state.dsp != nullptr ? 1.0f : 0.0f;
        if (effect.type == kEffectDuckVolume || effect.type == kEffectReceive || effect.type == kEffectSend ||
            state.dsp == nullptr || effect.wetMixLevelIndex == kNoIndex)
            continue;
        FMOD::DSP* input = nullptr;
        FMOD::DSP* output = nullptr;
        MIXER_CHECK(state.dsp->getInput(0, &input, nullptr));
        MIXER_CHECK(state.dsp->getOutput(0, &output, &state.wetConnection));
        if (input != nullptr && output != nullptr)
            MIXER_CHECK(output->addInput(input, &state.dryConnection));
    }

    const SnapshotConstant& first = constant.snapshots[0];
    for (uint32_t k = 0; k < n; ++k)
    {
        runtime->startValues[k] = first.values[k];
        runtime->lastAppliedValues[k] = kNegativeInfinity;
    }
    for (uint32_t x = 0; x < exposedCount; ++x)
        runtime->exposedValues[x] = kNegativeInfinity;
    runtime->transitionProgress = 1.0f;
    runtime->transitionDuration = 0.0f;

    for (uint32_t e = 0; e < effectCount; ++e)
        if (runtime->effectStates[e].dsp != nullptr)
            MIXER_CHECK(runtime->effectStates[e].dsp->setBypass(false));
    for (uint32_t g = 0; g < groupCount; ++g)
        if (runtime->vuUnits[g] != nullptr)
            MIXER_CHECK(runtime->vuUnits[g]->setBypass(false));

    if (suspendEnabled)
        runtime->vuStates[0].flags |= MixerFaderState::kFollowPower;
    Update(constant, *runtime, system, 0.0f, 10000.0f);
    return runtime;
}

void AudioMixerRuntime::Update(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, FMOD::System*,
                               float deltaSeconds, float suspendThreshold)
{
    if (runtime.transitionDuration <= 0.0f)
        runtime.transitionProgress = 1.0f;
    else
    {
        const float progress = runtime.transitionProgress + deltaSeconds / runtime.transitionDuration;
        runtime.transitionProgress = progress < 1.0f ? progress : 1.0f;
    }
    const float t = runtime.transitionProgress;
    const uint32_t n = runtime.parameterCount;
    const SnapshotConstant& target = constant.snapshots[runtime.targetSnapshot];
    for (uint32_t k = 0; k < n; ++k)
        runtime.currentValues[k] =
            TransitionValue(target.defaultTransitionType, runtime.startValues[k], target.values[k], t);
    for (uint32_t i = 0; i < target.transitionCount; ++i)
    {
        const uint32_t k = target.transitionIndices[i];
        runtime.currentValues[k] = TransitionValue(static_cast<int32_t>(target.transitionTypes[i]),
                                                   runtime.startValues[k], target.values[k], t);
    }
    for (uint32_t x = 0; x < constant.exposedParameterCount; ++x)
        if (runtime.exposedValues[x] != kNegativeInfinity)
            runtime.currentValues[constant.exposedParameterIndices[x]] = runtime.exposedValues[x];
    for (uint32_t k = 0; k < n; ++k)
        runtime.changed[k] = runtime.currentValues[k] != runtime.lastAppliedValues[k];

    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        FMOD::ChannelGroup* channelGroup = runtime.groupChannelGroups[g];
        if (runtime.changed[group.volumeIndex])
        {
            const float gain = DecibelsToGain(runtime.currentValues[group.volumeIndex]);
            MixerFaderState* states[2] = {&runtime.vuStates[g], &runtime.faderStates[g]};
            for (MixerFaderState* state : states)
            {
                if ((state->flags & MixerFaderState::kApplyGain) == 0)
                    continue;
                state->targetGain = gain;
                if (channelGroup != nullptr)
                    MIXER_CHECK(channelGroup->setAudibilityFactor(gain));
            }
        }
        if (runtime.changed[group.pitchIndex] && channelGroup != nullptr)
            channelGroup->setPitch(runtime.currentValues[group.pitchIndex]);
    }

    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectState& state = runtime.effectStates[e];
        if (state.dsp == nullptr)
            continue;
        if (effect.wetMixLevelIndex != kNoIndex && runtime.changed[effect.wetMixLevelIndex])
        {
            const float f = DecibelsToGain(runtime.currentValues[effect.wetMixLevelIndex]);
            state.wetLevel = f;
            if (state.wetConnection != nullptr)
            {
                MIXER_CHECK(state.wetConnection->setMix(f));
                // The dry path of an effect after another one carries what that one already mixed,
                // so it is not scaled again.
                if (state.dryConnection != nullptr)
                    MIXER_CHECK(state.dryConnection->setMix(1.0f - f));
            }
            ApplyBypass(constant, runtime, e);
        }
        for (uint32_t i = 0; i < effect.parameterCount; ++i)
        {
            const uint32_t k = effect.parameterIndices[i];
            if (!runtime.changed[k])
                continue;
            const FMOD_RESULT result = state.dsp->setParameter(static_cast<int>(i), runtime.currentValues[k]);
            if (result != kAudioErrInvalidFloat)
                MIXER_CHECK(result);
        }
    }
    for (uint32_t k = 0; k < n; ++k)
        runtime.lastAppliedValues[k] = runtime.currentValues[k];

    if (AnyChannelPlaying(runtime.groupChannelGroups[0], 0))
        SetSuspended(runtime, false);
    else
    {
        MixerFaderState& master = runtime.vuStates[0];
        if ((master.flags & MixerFaderState::kFollowPower) != 0 && master.outputPower < suspendThreshold &&
            master.suspendCountdown == 0)
        {
            master.suspendCountdown = -1;
            SetSuspended(runtime, true);
        }
    }
}

void AudioMixerRuntime::Destroy(AudioMixerRuntime* runtime, const AudioMixerConstant& constant, FMOD::System* system,
                                animcore::memory::RuntimeBaseAllocator& allocator)
{
    if (runtime == nullptr)
        return;
    if (runtime->effectStates != nullptr)
        for (uint32_t e = 0; e < constant.effectCount; ++e)
            if (runtime->effectStates[e].dsp != nullptr)
                MIXER_CHECK(runtime->effectStates[e].dsp->release());
    if (runtime->groupChannelGroups != nullptr)
        for (uint32_t g = 0; g < constant.groupCount; ++g)
        {
            if (runtime->vuUnits != nullptr && runtime->vuUnits[g] != nullptr)
                MIXER_CHECK(runtime->vuUnits[g]->release());
            if (runtime->groupChannelGroups[g] != nullptr)
                MIXER_CHECK(runtime->groupChannelGroups[g]->release());
        }
    if (runtime->muteChannelGroup != nullptr)
        MIXER_CHECK(runtime->muteChannelGroup->release());
    if (system != nullptr)
        MIXER_CHECK(system->update());
    for (AudioEffectPlugin*& plugin : runtime->ownUnits)
    {
        VZ_DELETE(plugin, kMemAudio);
        plugin = nullptr;
    }
    allocator.DeallocateIfNotNull(runtime->groupChannelGroups);
    allocator.DeallocateIfNotNull(runtime->vuUnits);
    allocator.DeallocateIfNotNull(runtime->faderStates);
    allocator.DeallocateIfNotNull(runtime->vuStates);
    allocator.DeallocateIfNotNull(runtime->effectStates);
    allocator.DeallocateIfNotNull(runtime->startValues);
    allocator.DeallocateIfNotNull(runtime->currentValues);
    allocator.DeallocateIfNotNull(runtime->lastAppliedValues);
    allocator.DeallocateIfNotNull(runtime->changed);
    allocator.DeallocateIfNotNull(runtime->exposedValues);
    allocator.DeallocateIfNotNull(runtime->groupMuted);
    allocator.DeallocateIfNotNull(runtime->sideChainMemory);
    allocator.Deallocate(runtime);
}

void AudioMixerRuntime::SetTransition(AudioMixerRuntime& runtime, int snapshot, float durationSeconds)
{
    if (snapshot != runtime.targetSnapshot)
    {
        for (uint32_t k = 0; k < runtime.parameterCount; ++k)
            runtime.startValues[k] = runtime.currentValues[k];
        runtime.transitionProgress = 0.0f;
        runtime.targetSnapshot = snapshot;
    }
    runtime.transitionDuration = durationSeconds;
}

void AudioMixerRuntime::SetExposed(AudioMixerRuntime& runtime, int exposedIndex, float value)
{
    runtime.exposedValues[exposedIndex] = value;
}

void AudioMixerRuntime::ClearExposed(AudioMixerRuntime& runtime, int exposedIndex)
{
    runtime.exposedValues[exposedIndex] = kNegativeInfinity;
}

void AudioMixerRuntime::ClearAllExposed(const AudioMixerConstant& constant, AudioMixerRuntime& runtime)
{
    for (uint32_t x = 0; x < constant.exposedParameterCount; ++x)
        runtime.exposedValues[x] = kNegativeInfinity;
}

float AudioMixerRuntime::GetExposed(const AudioMixerRuntime& runtime, int exposedIndex)
{
    const float value = runtime.exposedValues[exposedIndex];
    if (value != kNegativeInfinity)
        return value;
    return runtime.currentValues[runtime.constant->exposedParameterIndices[exposedIndex]];
}

FMOD::ChannelGroup* AudioMixerRuntime::GetGroupChannelGroup(const AudioMixerConstant& constant,
                                                            const AudioMixerRuntime& runtime, const GUID& guid)
{
    const int group = FindGroup(constant, guid);
    if (group < 0)
        return nullptr;
    return runtime.groupMuted[group] ? runtime.muteChannelGroup : runtime.groupChannelGroups[group];
}

void AudioMixerRuntime::ConnectOutput(AudioMixerRuntime& runtime, FMOD::ChannelGroup* parent)
{
    if (parent != nullptr && runtime.groupChannelGroups[0] != nullptr)
        MIXER_CHECK(parent->addGroup(runtime.groupChannelGroups[0]));
}

void AudioMixerRuntime::SetGroupMuted(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, int group,
                                      bool muted)
{
    runtime.groupMuted[group] = muted;
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        FMOD::DSP* dsp = runtime.effectStates[e].dsp;
        if (effect.groupConstantIndex != static_cast<uint32_t>(group) || effect.type < 0 || dsp == nullptr)
            continue;
        void* userData = nullptr;
        MIXER_CHECK(dsp->getUserData(&userData));
        if (AudioEffectState* state = static_cast<AudioEffectState*>(userData))
            state->flags = muted ? (state->flags | 4u) : (state->flags & ~4u);
    }
}

void AudioMixerRuntime::UpdateBypass(const AudioMixerConstant& constant, AudioMixerRuntime& runtime)
{
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        ApplyBypass(constant, runtime, e);
}

void AudioMixerRuntime::SetSuspended(AudioMixerRuntime& runtime, bool suspend)
{
    FMOD::ChannelGroup* master = runtime.groupChannelGroups[0];
    FMOD::DSP* head = nullptr;
    if (master == nullptr || MIXER_CHECK(master->getDSPHead(&head)) != kAudioOk || head == nullptr)
        return;
    bool active = false;
    MIXER_CHECK(head->getActive(&active));
    if (active && !suspend)
    {
        FMOD::System* system = nullptr;
        int rate = 0;
        if (MIXER_CHECK(head->getSystemObject(&system)) == kAudioOk && system != nullptr &&
            MIXER_CHECK(system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr)) == kAudioOk)
            runtime.vuStates[0].suspendCountdown = rate;
    }
    MIXER_CHECK(head->setActive(!suspend));
}
