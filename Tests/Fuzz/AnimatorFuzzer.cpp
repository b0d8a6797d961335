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
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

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
    if (size < 2)
        return 0;
    const bool converting = (data[0] & 1) != 0;
    const ObjectBody& base = bodies[(data[0] >> 2) % bodies.size()];
    std::vector<uint8_t> bytes;
    if ((data[0] & 2) == 0 && !converting)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = base.bytes;
        PatchBytes(bytes, data, size, 1);
    }
    Object* object = Produce(Animator::GetStaticType(), Animator::GetStaticType(), 0, kMemAnimation,
                             kCreateObjectDefault);
    object->ResetFields();
    Animator& animator = *static_cast<Animator*>(object);
    if (converting)
        StoredBytes(bytes).ReadConverting(animator, *base.tree);
    else
        StoredBytes(bytes).ReadBinary(animator);
    // Without a game object nothing binds; the settings must still be usable.
    animator.RebindFromLoad(false);
    (void)animator.GetRuntimeAnimatorController();
    DeleteObject(&animator);
    return 0;
}
