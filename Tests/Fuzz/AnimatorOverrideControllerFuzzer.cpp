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
        return AnimatorOverrideControllerFuzzBases();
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
    Object* object = Produce(AnimatorOverrideController::GetStaticType(), AnimatorOverrideController::GetStaticType(),
                             0, kMemAnimation, kCreateObjectDefault);
    object->ResetFields();
    AnimatorOverrideController& controller = *static_cast<AnimatorOverrideController*>(object);
    if (converting)
        StoredBytes(bytes).ReadConverting(controller, *base.tree);
    else
        StoredBytes(bytes).ReadBinary(controller);
    controller.AwakeFromLoad(kAwakeFromLoadDidLoad);
    controller.GetAnimationClips();
    controller.GetClipReferences();
    DeleteObject(&controller);
    return 0;
}
