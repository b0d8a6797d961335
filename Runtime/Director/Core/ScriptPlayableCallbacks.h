#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Director/Core/DirectorHandles.h"
#include "Runtime/Director/Core/PlayableFrameContext.h"

class Playable;

enum PlayableFrameArgsFlags : int32_t
{
    kFrameArgsEvaluate = 1,
    kFrameArgsTimeSet = 2,
    kFrameArgsLooped = 4,
    kFrameArgsHeldAtDuration = 8,
    kFrameArgsDelayed = 16,
    kFrameArgsPlaying = 32,
};

// The value passed by address to the managed frame callbacks; its managed twin has this layout.
struct PlayableFrameArgs
{
    uint64_t frameId;
    double deltaTime;
    float weight;
    float effectiveWeight;
    double parentDelay;
    float parentSpeed;
    float effectiveSpeed;
    int32_t flags;
    int32_t padding;
    HPlayableOutput output;
};
static_assert(sizeof(PlayableFrameArgs) == 64, "the managed frame record is 64 bytes");
static_assert(offsetof(PlayableFrameArgs, output) == 48, "the output handle sits at 48");

PlayableFrameArgs BuildPlayableFrameArgs(const Playable& node, const PlayableFrameContext& context, double delta);

// Each only when the node's key is positive and its class has the method.
void SendGraphStart(Playable& node);
void SendGraphStop(Playable& node);
void SendPlayableDestroyCallbacks(Playable& node);
void NotifyPlayState(Playable& node, const PlayableFrameContext& context);
void SendPrepareData(Playable& node, const PlayableFrameContext& context);
void SendPrepareFrame(Playable& node, const PlayableFrameContext& context);
void SendProcessFrame(Playable& node, const PlayableFrameContext& context, void* userData);
