// Reads one input as the stored body of an override controller: the first byte picks the reader and
// the bytes (the rest of the input as it is, or a data-tool override controller with (offset, value)
// byte triples written over it; odd first bytes read through the stored type tree). What was read
// is then awoken and asked for its clips, so the pair list has to hold together.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/AnimatorOverrideControllerFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/PatchedObjectBody.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const std::vector<ObjectBody>& Start()
{
    static const std::vector<ObjectBody> bodies = []
    {
        StartFuzzTypeSystem();
        return AnimatorOverrideControllerFuzzBases();
    }();
    return bodies;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<ObjectBody>& bodies = Start();
    AnimatorOverrideController* read = ReadPatchedObjectBody<AnimatorOverrideController>(bodies, data, size, kMemAnimation);
    if (read == nullptr)
        return 0;
    AnimatorOverrideController& controller = *read;
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    controller.GetAnimationClips();
    controller.GetClipReferences();
    DeleteObject(&controller);
    return 0;
}
