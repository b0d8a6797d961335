// The audio manager's side of mixers and playables: the mixer list, each mixer's frame, routing of
// mixers and of sources into mixer groups, sinks, and the release of mixer, playable and provider
// kit objects when the system closes.
#include <algorithm>
#include <cstring>
#include <vector>
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioFastMath.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/SampleClip.h"
#include "Modules/Audio/Public/Director/AudioPlayable.h"
#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioManager";
const char* const kNotInitialized = "Mixer is not initialized";

// The capture unit of a sink: copies what passes while the buffer lasts.
int SinkProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    // Capture and output are separate steps: the input goes into the buffer first, so a muted sink
    // still records what it silences. Once written reaches capacity, the capture stops but audio
    // keeps passing through.
    AudioMixerSink* sink = static_cast<AudioMixerSink*>(state->effectdata);
    const size_t samples = size_t(length) * size_t(inChannels > 0 ? inChannels : 0);
    if (sink != nullptr && sink->buffer != nullptr && sink->written < sink->capacity)
    {
        const size_t room = sink->capacity - sink->written;
        // The last block is cut to the space left. With a capacity of 1000 samples, 900 written,
        // and a block of 256 stereo frames (512 samples), room is 100, so 100 samples are stored
        // and the other 412 are not.
        const size_t count = samples < room ? samples : room;
        std::memcpy(sink->buffer + sink->written, in, count * sizeof(float));
        sink->written += static_cast<uint32_t>(count);
    }
    if (sink != nullptr && sink->mute)
        std::memset(out, 0, samples * sizeof(float));
    else
        std::memcpy(out, in, samples * sizeof(float));
    return 0;
}

AudioEffectDefinition SinkDefinition()
{
    AudioEffectDefinition definition;
    // Zeroing the whole record leaves the callbacks that are not set here null, and gives the name
    // its terminator, since strncpy fills at most one byte less than the field holds.
    std::memset(&definition, 0, sizeof(definition));
    definition.structsize = sizeof(AudioEffectDefinition);
    definition.paramstructsize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, "Mixer", sizeof(definition.name) - 1);
    definition.process = &SinkProcess;
    return definition;
}

// A null mixer matches every reference that resolves to a group. A reference that resolves to
// nothing never matches, so mixers without an output group are passed over.
bool BelongsTo(const PPtr<AudioMixerGroup>& reference, const AudioMixer* mixer)
{
    AudioMixerGroup* group = AudioMixerGroup::Resolve(reference.GetInstanceID());
    return group != nullptr && (mixer == nullptr || group->GetAudioMixer() == mixer);
}
} // namespace

void AudioManager::AddMixer(AudioMixer& mixer)
{
    // Inserting before the list head puts the mixer at the end, so mixers update in the order they
    // joined.
    ListNode<AudioMixer>::InsertBefore(m_Mixers, mixer.GetMixerNode());
}

void AudioManager::UpdateMixers()
{
    const TimeManager* time = GetTimeManagerPtr();
    for (ListNode<AudioMixer>* node = m_Mixers.GetNext(); node != &m_Mixers;)
    {
        // The next node is read before the update, so the walk can go on even if the update
        // unlinks this one.
        ListNode<AudioMixer>* next = node->GetNext();
        AudioMixer& mixer = *node->GetData();
        // Update mode 0 follows scaled game time, so a time scale of 0 holds this mixer's
        // transitions still. Other modes run on unscaled time. Without a time manager no time
        // passes.
        const float delta =
            time == nullptr ? 0.0f : (mixer.m_UpdateMode == 0 ? time->GetDeltaTime() : time->GetUnscaledDeltaTime());
        UpdateMixer(mixer, delta);
        node = next;
    }
}

void AudioManager::UpdateMixer(AudioMixer& mixer, float deltaSeconds)
{
    if (!IsAudioEnabled())
        return;
    // The first update after a load usually builds the graph here, since loading a mixer just puts
    // it in the list.
    if (!mixer.EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, mixer.GetInstanceID());
        return;
    }
    // With suspension turned off the threshold passed on is 0; otherwise the stored decibel value
    // is converted to a power ratio first.
    const float threshold = mixer.m_EnableSuspend ? FastDecibelsToPowerRatio(mixer.m_SuspendThreshold) : 0.0f;
    AudioMixerRuntime::Update(*mixer.GetConstant(), *mixer.GetRuntime(), m_FMODSystem, deltaSeconds, threshold);
}

void AudioManager::RouteMixer(AudioMixer& mixer)
{
    // This call may build the graph, and building it routes the mixer too, through UpdateMuteSolo.
    // That inner call finds the runtime already set and does not build again.
    if (!mixer.EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, mixer.GetInstanceID());
        return;
    }
    FMOD::ChannelGroup* parent = nullptr;
    AudioMixerGroup* group = AudioMixerGroup::Resolve(mixer.m_OutputGroup.GetInstanceID());
    AudioMixer* output = group != nullptr ? group->GetAudioMixer() : nullptr;
    // Asking the output mixer for its group builds that mixer's graph when it has none. A mixer
    // whose output group is its own gets no parent here and falls through to the default below.
    if (output != nullptr && output != &mixer)
        parent = output->GetGroupChannelGroup(group->m_GroupID);
    if (parent == nullptr)
    {
        // An empty reference is the normal case of a mixer that plays straight to the device, so
        // the error is kept for a reference that is set but gives no group.
        if (!mixer.m_OutputGroup.IsNull())
            ErrorStringObject(FormatString("Invalid AudioMixerGroup output for mixer: %s, routing directly to device "
                                           "output.",
                                           mixer.GetName())
                                  .c_str(),
                              mixer.GetInstanceID());
        parent = m_ChannelGroup_FX_UseVol;
    }
    AudioMixerRuntime::ConnectOutput(*mixer.GetRuntime(), parent);
}

void AudioManager::UpdateMixerRouting(AudioMixer* mixer)
{
    if (m_FMODSystem == nullptr)
        return;
    // The mixer itself goes first, so its own graph exists before the mixers and sources that feed
    // it are attached.
    if (mixer != nullptr)
        RouteMixer(*mixer);
    for (ListNode<AudioMixer>* node = m_Mixers.GetNext(); node != &m_Mixers; node = node->GetNext())
    {
        AudioMixer* other = node->GetData();
        // The mixer was already routed above, so it is left out here even if its output group is
        // its own.
        if (other != mixer && BelongsTo(other->m_OutputGroup, mixer))
            RouteMixer(*other);
    }
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources; node = node->GetNext())
    {
        AudioSource& source = *node->GetData();
        AudioMixerGroup* group = AudioMixerGroup::Resolve(source.m_OutputAudioMixerGroup);
        if (group != nullptr && (mixer == nullptr || group->GetAudioMixer() == mixer))
            RouteSource(source);
    }
}

void AudioManager::UnloadMixer(AudioMixer* mixer)
{
    if (mixer == nullptr)
        return;
    // Every mixer fed by this one, directly or through others, loses its graph too. Each mixer joins
    // the list once, so a loop of outputs ends.
    std::vector<AudioMixer*> fed(1, mixer);
    // The list grows while it is walked, which finds indirect feeders as well. If C feeds B and B
    // feeds A, unloading A collects A, B, C; then C is destroyed before B, and A goes last. B and
    // C keep their constants, so EnsureRuntime can build them again.
    for (size_t i = 0; i < fed.size(); ++i)
    {
        for (ListNode<AudioMixer>* node = m_Mixers.GetNext(); node != &m_Mixers; node = node->GetNext())
        {
            AudioMixer* other = node->GetData();
            if (other->GetRuntime() != nullptr && BelongsTo(other->m_OutputGroup, fed[i]) &&
                std::find(fed.begin(), fed.end(), other) == fed.end())
                fed.push_back(other);
        }
    }
    // The farthest first, so no graph is left feeding one already gone.
    for (size_t i = fed.size() - 1; i > 0; --i)
        fed[i]->DestroyRuntime();
    // FreeConstant reaches the sinks only through DestroyRuntime, which returns early when there
    // is no runtime. Releasing them here also clears sinks registered before a graph was built.
    mixer->ReleaseSinks();
    mixer->FreeConstant();
}

void AudioManager::CreateMixerSinkDSPs(AudioMixer& mixer)
{
    dynamic_array<AudioMixerSink>& sinks = mixer.GetSinks();
    for (size_t i = 0; i < sinks.size();)
    {
        AudioMixerSink& sink = sinks[i];
        if (sink.buffer != nullptr)
        {
            ++i;
            continue;
        }
        if (sink.m_DSP != nullptr)
            CheckFMODResult(sink.m_DSP->release(), "Modules/Audio/Public/AudioMixer", __LINE__, "sink->m_DSP->release()");
        // The last entry fills the gap and the index stays where it is, so the moved entry is
        // checked next. In A, B, C with no buffer in B, C moves to slot 1 and is looked at there.
        sinks[i] = sinks[sinks.size() - 1];
        sinks.resize_uninitialized(sinks.size() - 1);
    }
    AudioEffectPlugin capture(SinkDefinition());
    for (AudioMixerSink& sink : sinks)
    {
        // Sinks that already have a unit are skipped, so a repeated call adds just the missing
        // ones.
        if (sink.m_DSP != nullptr || sink.group == nullptr)
            continue;
        FMOD::ChannelGroup* outputGroup = mixer.GetGroupChannelGroup(sink.group->m_GroupID);
        // The unit gets the sink itself as its effect data, which is where SinkProcess finds the
        // buffer, the fill count and the mute flag.
        sink.m_DSP = capture.CreateDSP(m_FMODSystem, &sink, nullptr, nullptr, nullptr);
        if (sink.m_DSP != nullptr && outputGroup != nullptr)
            FMOD_CHECK(outputGroup->addDSP(sink.m_DSP, NULL));
    }
}

void AudioManager::AddPlayableOutput(AudioPlayableOutput& output)
{
    ListNode<AudioPlayableOutput>::InsertBefore(m_PlayableOutputs, output.GetOutputNode());
}

void AudioManager::ReleaseMixersAndPlayables()
{
    // Only the runtimes go. The mixers stay listed with their constants, so after a restart the
    // next EnsureRuntime builds their graphs in the new system.
    for (ListNode<AudioMixer>* node = m_Mixers.GetNext(); node != &m_Mixers; node = node->GetNext())
        node->GetData()->DestroyRuntime();
    for (ListNode<AudioPlayableOutput>* node = m_PlayableOutputs.GetNext(); node != &m_PlayableOutputs;
         node = node->GetNext())
        node->GetData()->ReleaseGraph(m_FMODSystem);
    AudioSampleProviderChannel::ReleaseAll();
}

FMOD::ChannelGroup* AudioManager::GetSourceMixerGroup(AudioSource& source)
{
    AudioMixerGroup* group = AudioMixerGroup::Resolve(source.m_OutputAudioMixerGroup);
    AudioMixer* mixer = group != nullptr ? group->GetAudioMixer() : nullptr;
    // Looking up the group can build the mixer's whole graph as a side effect. Null comes back for
    // a source without a mixer group, with audio off, or when the mixer cannot be built.
    return mixer != nullptr ? mixer->GetGroupChannelGroup(group->m_GroupID) : nullptr;
}

void AudioManager::WakeSourceMixer(AudioSource& source)
{
    AudioMixerGroup* group = AudioMixerGroup::Resolve(source.m_OutputAudioMixerGroup);
    // WakeUp also wakes the mixers further down the output chain, not just this one.
    if (AudioMixer* mixer = group != nullptr ? group->GetAudioMixer() : nullptr)
        mixer->WakeUp();
}
