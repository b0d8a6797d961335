#pragma once
// The base bodies of AnimatorOverrideControllerFuzzer (data-tool override controllers without and with clip pairs),
// shared by the fuzzer and its seed writer. Made once the class registry is set up.
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/DataTool/AnimatorController/AnimatorOverrideControllerWriter.h"

inline ObjectBody AnimatorOverrideControllerFuzzBody(size_t pairs)
{
    AnimatorOverrideControllerDescription description;
    description.controller = {0, 10};
    for (size_t i = 0; i < pairs; ++i)
        description.clips.push_back({{0, static_cast<int64_t>(20 + i)}, {0, static_cast<int64_t>(40 + i)}});
    ObjectBody body;
    std::string error;
    MakeAnimatorOverrideControllerBody(description, body, error);
    return body;
}

inline std::vector<ObjectBody> AnimatorOverrideControllerFuzzBases()
{
    return {AnimatorOverrideControllerFuzzBody(0), AnimatorOverrideControllerFuzzBody(3)};
}
