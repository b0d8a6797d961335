#pragma once
#include <cstdint>

class PlayableOutput;

enum PlayableEvaluationType : int32_t
{
    kPlayableEvaluationUpdate = 0,
    kPlayableEvaluationStart = 1,
    kPlayableEvaluationStop = 2,
    kPlayableEvaluationEvaluate = 3,
    kPlayableEvaluationDestroy = 4,
};

enum PlayablePlayState : int32_t
{
    kPlayablePaused = 0,
    kPlayablePlaying = 1,
    kPlayableDelayed = 2,
};

// The record one output's walk shares, copied from the graph's record per output.
struct PlayableFrameContext
{
    uint64_t frameId = 0;
    double delta = 0.0;
    double rootTime = 0.0;
    uint64_t clockPosition = 0;
    int32_t clockValue = 0;
    void* userData = nullptr;
    float effectiveWeight = 1.0f;
    float weight = 1.0f;
    double parentDelay = 0.0;
    float parentSpeed = 1.0f;
    int32_t parentState = kPlayablePlaying;
    float effectiveSpeed = 1.0f;
    int32_t effectiveState = kPlayablePlaying;
    int32_t evaluationType = kPlayableEvaluationUpdate;
    int32_t inJob = 0;
    PlayableOutput* output = nullptr;
    // The node's delta of the current visit, after any delay was consumed; read by the callbacks.
    double nodeDelta = 0.0;
};
