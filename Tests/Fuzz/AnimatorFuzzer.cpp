// Reads one input as the stored body of an Animator: the first byte picks the reader and the bytes
// (the rest of the input as it is, or a data-tool Animator of class version 3 or 2 with (offset,
// value) byte triples written over it; odd first bytes read through the stored type tree). The
// animator read is then reset and read again, so a short or hostile body must leave it whole.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Fuzz/AnimatorFuzzInput.h"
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
        return AnimatorFuzzBases();
    }();
    return bodies;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<ObjectBody>& bodies = Start();
    Animator* read = ReadPatchedObjectBody<Animator>(bodies, data, size, kMemAnimation);
    if (read == nullptr)
        return 0;
    Animator& animator = *read;
    // Without a game object nothing binds; the settings must still be usable.
    animator.RebindFromLoad(false);
    (void)animator.GetRuntimeAnimatorController();
    DeleteObject(&animator);
    return 0;
}
