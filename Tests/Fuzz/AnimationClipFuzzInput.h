#pragma once
// The base bodies of AnimationClipFuzzer (data-tool clips: plain, compressed, and the older layout with events), shared
// by the fuzzer and its seed writer. Made once the class registry is set up.
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/Animation/AnimationClipWriter.h"

inline ObjectBody AnimationClipFuzzBody(int variant)
{
    AnimationClipDescription d;
    d.name = "Fuzz";
    d.rotationCurves = {{"Hips", {{0, Quaternionf(0, 0, 0, 1)}, {0.5f, Quaternionf(0, 0.6f, 0, 0.8f)}, {1, {}}}}};
    d.positionCurves = {{"Hips", {{0, Vector3f(0, 0, 0)}, {1, Vector3f(1, 2, 3)}}}};
    d.floatCurves = {{"", "MotionT.x", 95, {{0, 0}, {1, 1}}}, {"Arm", "m_Weight", -1, {{0, 1}}}};
    d.pptrCurves = {{"", "m_Sprite", -1, {0, 0.5f}, {}, {}}};
    AnimationClipDescription::Event event;
    event.time = 0.25f;
    event.functionName = "OnStep";
    d.events = {event, event};
    d.bakeMuscleClip = variant != 2;
    d.loopTime = true;
    d.compressed = variant == 1;
    if (variant == 2)
    {
        d.version = 4;
        d.animationType = 2;
    }
    ObjectBody body;
    std::string error;
    MakeAnimationClipBody(d, body, error);
    return body;
}

inline std::vector<ObjectBody> AnimationClipFuzzBases()
{
    return {AnimationClipFuzzBody(0), AnimationClipFuzzBody(1), AnimationClipFuzzBody(2)};
}
