#pragma once
// The controller most animator tests play: state A (clip 0) and state B (clip 1), both looping; the
// trigger "Go" cross-fades A to B in a fixed 0.25 s. "Speed" (float 0.5), "Count" (int) and "Flag"
// (bool) are there for the parameter calls.
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"

inline AnimatorControllerDescription TwoStateController()
{
    AnimatorControllerDescription description;
    description.parameters = {{"Go", 9}, {"Speed", 1, 0.5f}, {"Count", 3}, {"Flag", 4}};
    AnimatorControllerDescription::Layer layer;
    AnimatorControllerDescription::State a;
    a.name = "A";
    a.clip = 0;
    a.loop = true;
    AnimatorControllerDescription::Transition go;
    go.destination = "B";
    go.conditions = {{"Go", 1, 0}};
    go.duration = 0.25f;
    go.hasFixedDuration = true;
    a.transitions = {go};
    AnimatorControllerDescription::State b;
    b.name = "B";
    b.clip = 1;
    b.loop = true;
    layer.states = {a, b};
    description.layers = {layer};
    return description;
}
