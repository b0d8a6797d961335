/*
 * Walks a graph of playables depth first from an output's source, calling a visitor on audio nodes
 * before and after their inputs, and uses that walk to tear the graph's channel groups down. Each
 * step copies the parent's record and adjusts it for the input, so weights and play state flow
 * down and siblings don't affect each other.
 */
#include "Modules/Audio/Public/Director/AudioPlayable.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Platform/AudioKit/ChannelGroup.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/Director/AudioPlayable";
const int kMaximumDepth = 256;

void WalkAt(const AudioPlayableVisitor& visitor, AudioPlayableWalkRecord& record, int depth)
{
    PlayableNode* current = record.current;
    // The depth limit also ends the recursion if the connections form a cycle.
    if (current == nullptr || depth > kMaximumDepth)
        return;
    const bool isAudio = current->GetStreamKind() == PlayableNode::kStreamAudio;
    if (isAudio && visitor.preVisit != nullptr)
        visitor.preVisit(record);
    const int inputCount = current->GetInputCount();
    int first = 0;
    int last = inputCount;
    // A port of -1 follows all inputs; another value follows just that input, or none when it is
    // out of range.
    if (record.port != -1)
    {
        first = record.port >= 0 && record.port < inputCount ? record.port : 0;
        last = record.port >= 0 && record.port < inputCount ? record.port + 1 : 0;
    }
    for (int i = first; i < last; ++i)
    {
        PlayableNode* input = current->GetInput(i);
        if (input == nullptr)
            continue;
        const float w = current->GetInputWeight(i);
        AudioPlayableWalkRecord child = record;
        child.current = input;
        child.port = -1;
        // An input with several outputs is entered by the output that leads here, so output 1
        // continues into its input 1 only.
        if (input->GetOutputCount() >= 2)
            for (int o = 0; o < input->GetOutputCount(); ++o)
                if (input->GetOutput(o) == current)
                {
                    child.port = o;
                    break;
                }
        if (isAudio)
            child.enclosingAudioPlayable = current->AsAudioPlayable();
        // Weight restarts below an audio node and multiplies through other nodes: 0.5 into a
        // non-audio node, then 0.5 again, gives 0.25.
        child.weight = isAudio ? w : w * record.weight;
        child.accumulatedWeight = inputCount > 1 ? child.weight : record.accumulatedWeight * w;
        child.severalInputs = isAudio ? inputCount > 1 : (inputCount > 1 || record.severalInputs);
        const bool inputPlaying = input->GetPlayState() == PlayableNode::kPlayStatePlaying;
        child.playing = record.playing && inputPlaying;
        child.playingInHierarchy = record.playingInHierarchy && inputPlaying;
        WalkAt(visitor, child, depth + 1);
    }
    if (isAudio && visitor.postVisit != nullptr)
        visitor.postVisit(record);
}

void VisitWithSystem(AudioPlayableWalkRecord& record)
{
    if (AudioPlayable* playable = record.current->AsAudioPlayable())
        playable->VisitWithSystem(record.system);
}

void ReleaseChannelGroup(AudioPlayableWalkRecord& record)
{
    AudioPlayable* curr = record.current->AsAudioPlayable();
    if (curr == nullptr)
        return;
    // A borrowed group is only forgotten. Clearing the pointer keeps a node reached by two paths
    // from releasing its group twice.
    if (curr->m_OwnsChannelGroup && curr->m_ChannelGroup != nullptr)
        FMOD_CHECK(curr->m_ChannelGroup->release());
    curr->m_ChannelGroup = nullptr;
    curr->m_OwnsChannelGroup = false;
}
} // namespace

void AudioPlayable::VisitWithSystem(FMOD::System*) {}

void WalkAudioPlayables(const AudioPlayableVisitor& visitor, AudioPlayableWalkRecord& record)
{
    WalkAt(visitor, record, 0);
}

AudioPlayableOutput::AudioPlayableOutput() : m_Node(this) {}

AudioPlayableOutput::~AudioPlayableOutput()
{
    m_Node.RemoveFromList();
}

void AudioPlayableOutput::ReleaseGraph(FMOD::System* system)
{
    PlayableNode* source = GetSourcePlayable();
    if (source == nullptr)
        return;
    AudioPlayableWalkRecord record = {nullptr, system, source, nullptr, -1, 1.0f, 1.0f, true, false, false};
    // Release runs as the post-visit, so groups of the inputs go before the group of the node they
    // feed.
    const AudioPlayableVisitor visitor = {&VisitWithSystem, &ReleaseChannelGroup};
    WalkAudioPlayables(visitor, record);
    m_Released = true;
}
