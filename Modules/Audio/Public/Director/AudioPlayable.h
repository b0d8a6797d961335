#pragma once
// What the audio side needs of a playable graph: nodes with weighted inputs, outputs and a play
// state, and the audio nodes among them that may own a kit channel group. The playable classes of
// the director implement these; the walk below only reads them.
#include "Runtime/BaseClasses/ListNode.h"

namespace FMOD
{
class ChannelGroup;
class System;
}
class AudioPlayable;

class PlayableNode
{
public:
    enum : int
    {
        kStreamAudio = 1,
        kPlayStatePlaying = 1,
    };
    virtual ~PlayableNode() = default;
    virtual int GetStreamKind() const = 0;
    virtual int GetInputCount() const = 0;
    // Null for an empty input slot.
    virtual PlayableNode* GetInput(int index) const = 0;
    virtual float GetInputWeight(int index) const = 0;
    virtual int GetOutputCount() const = 0;
    virtual PlayableNode* GetOutput(int index) const = 0;
    virtual int GetPlayState() const = 0;
    // Non-null exactly for nodes of the audio stream kind.
    virtual AudioPlayable* AsAudioPlayable() { return nullptr; }
};

class AudioPlayable : public PlayableNode
{
public:
    int GetStreamKind() const override { return kStreamAudio; }
    AudioPlayable* AsAudioPlayable() override { return this; }
    // Safe to call before the group is released; what each class does here is its own.
    virtual void VisitWithSystem(FMOD::System* system);

    FMOD::ChannelGroup* m_ChannelGroup = nullptr;
    bool m_OwnsChannelGroup = false;
};

// One visited playable of a walk.
struct AudioPlayableWalkRecord
{
    void* context;
    FMOD::System* system;
    PlayableNode* current;
    AudioPlayable* enclosingAudioPlayable;
    int port;  // -1: every input
    float weight;
    float accumulatedWeight;
    bool severalInputs;
    bool playing;
    bool playingInHierarchy;
};

struct AudioPlayableVisitor
{
    void (*preVisit)(AudioPlayableWalkRecord& record);
    void (*postVisit)(AudioPlayableWalkRecord& record);
};

// Depth first; the visitor sees only audio nodes. A graph that loops is cut at a fixed depth.
void WalkAudioPlayables(const AudioPlayableVisitor& visitor, AudioPlayableWalkRecord& record);

// Connects a graph to the audio manager, which lists it so that its groups go before the system closes.
class AudioPlayableOutput
{
public:
    AudioPlayableOutput();
    virtual ~AudioPlayableOutput();
    // Null when there is none or its handle is no longer valid.
    virtual PlayableNode* GetSourcePlayable() const = 0;

    // Visits every audio node with the system, then releases the groups they own.
    void ReleaseGraph(FMOD::System* system);
    bool IsReleased() const { return m_Released; }
    ListNode<AudioPlayableOutput>& GetOutputNode() { return m_Node; }

private:
    ListNode<AudioPlayableOutput> m_Node;
    bool m_Released = false;
};
