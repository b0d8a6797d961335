/*
 * Describes a small controller in code and has the data tool store it as an object body. Two
 * states, Idle and Run, each lead to the other, and an any-state transition also leads to Idle.
 * The second variant adds an exit time and another layer, and the list of bases holds both
 * variants in order.
 */
#pragma once
// The base bodies of AnimatorControllerFuzzer (data-tool controllers with one layer and with a second synchronised
// one), shared by the fuzzer and its seed writer. Made once the class registry is set up.
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

inline ObjectBody AnimatorControllerFuzzBody(int variant)
{
    using Description = AnimatorControllerDescription;
    Description d;
    d.parameters = {{"Go", 9}, {"Speed", 1, 1.0f}, {"On", 4, 0, 0, true}, {"Count", 3, 0, 2}};
    Description::Layer base;
    Description::State idle;
    idle.name = "Idle";
    idle.clip = 0;
    Description::Transition go;
    go.destination = "Run";
    go.conditions = {{"Go", 1, 0}, {"Count", 6, 2}};
    go.duration = 0.25f;
    go.hasExitTime = variant == 1;
    go.exitTime = 0.5f;
    // The braces copy the transition, so it has to be complete before it goes into the state.
    idle.transitions = {go};
    Description::State run;
    run.name = "Run";
    run.clip = 1;
    run.speedParameter = "Speed";
    Description::Transition back;
    back.destination = "Idle";
    back.conditions = {{"On", 1, 0}};
    back.interruptionSource = 3;
    run.transitions = {back};
    base.states = {idle, run};
    Description::Transition any;
    any.destination = "Idle";
    any.conditions = {{"Speed", 4, 0.5f}};
    base.anyStateTransitions = {any};
    d.layers = {base};
    if (variant == 1)
    {
        // Copied once the first layer is complete, so both layers hold the same states and
        // transitions and differ only in the fields set here.
        Description::Layer second = base;
        second.name = "Upper";
        second.defaultWeight = 0.5f;
        second.defaultState = "Run";
        d.layers.push_back(second);
    }
    // One entry for each clip index the states use, 0 for Idle and 1 for Run.
    d.clips = {{0, 0}, {0, 0}};
    ObjectBody body;
    std::string error;
    MakeAnimatorControllerBody(d, body, error);
    return body;
}

inline std::vector<ObjectBody> AnimatorControllerFuzzBases()
{
    return {AnimatorControllerFuzzBody(0), AnimatorControllerFuzzBody(1)};
}
