#pragma once
// The base bodies of AnimatorFuzzer (data-tool Animators of class version 3 and 2), shared by the fuzzer and its seed
// writer. Made once the class registry is set up.
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/AnimatorController/AnimatorWriter.h"

inline ObjectBody AnimatorFuzzBody(int32_t version, int32_t animatePhysics)
{
    AnimatorDescription description;
    description.classVersion = version;
    description.animatePhysics = animatePhysics;
    description.controller = {0, 10};
    description.gameObject = {0, 2};
    ObjectBody body;
    std::string error;
    MakeAnimatorBody(description, body, error);
    return body;
}

inline std::vector<ObjectBody> AnimatorFuzzBases()
{
    return {AnimatorFuzzBody(3, -1), AnimatorFuzzBody(2, 1), AnimatorFuzzBody(2, -1)};
}
