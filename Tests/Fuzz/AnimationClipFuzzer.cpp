// Reads one input as the stored body of an animation clip, then asks the clip what the animator
// and the set bindings ask. The first byte picks the bytes and the reader: the rest of the input as
// it is, or a data-tool clip (plain, compressed, older layout with events) with the (offset, value)
// byte pairs after it written over it; odd first bytes read through the stored type tree.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/AnimationClipFuzzInput.h"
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
        return AnimationClipFuzzBases();
    }();
    return bodies;
}

void Count(AnimationEvent&, const AnimationEventWindow&, void* count)
{
    ++*static_cast<size_t*>(count);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<ObjectBody>& bodies = Start();
    AnimationClip* read = ReadPatchedObjectBody<AnimationClip>(bodies, data, size, kMemAnimation);
    if (read == nullptr)
        return 0;
    AnimationClip& clip = *read;
    clip.AwakeFromLoad(kAwakeFromLoadDidLoad);
    float start, stop;
    clip.GetRange(start, stop);
    clip.IsHumanoid();
    clip.GetEffectiveSpeed();
    size_t fired = 0;
    AnimationEventWindow window;
    window.previousTime = 0.1f;
    window.currentTime = 3.3f;
    clip.ForEachEventInWindow(window, &Count, &fired);
    std::swap(window.previousTime, window.currentTime);
    clip.ForEachEventInWindow(window, &Count, &fired);
    animcore::memory::HeapAllocator allocator;
    AnimationClip* clips[2] = {&clip, &clip};
    DestroyAnimationSetBindings(CreateAnimationSetBindings(clips, 2, allocator), allocator);
    DeleteObject(&clip);
    return 0;
}
