// Feeds one input as a stored muscle clip (ClipMuscleConstantFuzzInput.h) through the stream read.
// The read must stay inside the bytes (the sanitizer checks), and a clip the read accepts as valid
// must sample at any time without reading outside its data.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ClipMuscleConstantFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
void Setup()
{
    static const bool s_Done = []
    {
        RunStaticInitializers();
        return true;
    }();
    (void)s_Done;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Setup();
    FuzzMuscleClip clip;
    ReadFuzzMuscleClip(data, size, clip);
    const animcore::ClipMuscleConstant* constant = animcore::GetValidMuscleClip(clip.constant, clip.size);
    if (constant == nullptr || constant->m_Clip.IsNull())
        return 0;
    const animcore::Clip& sampled = *constant->m_Clip;
    animcore::memory::ChainedAllocator scratch;
    animcore::ClipMemory* memory = animcore::CreateClipMemory(sampled, scratch);
    animcore::ClipOutput* output = animcore::CreateClipOutput(sampled, scratch);
    if (memory == nullptr || output == nullptr)
        return 0;
    const float inf = std::numeric_limits<float>::infinity();
    for (float time : {-inf, -1.0f, 0.0f, 0.25f, 1.0f, 1e30f, inf, 0.5f, std::numeric_limits<float>::quiet_NaN()})
        animcore::EvaluateClip(sampled, time, *memory, *output);
    // Every channel the constant maps names a value the output holds.
    const uint32_t count = animcore::ClipCurveCount(sampled);
    for (int32_t index : constant->m_IndexArray)
        if (index != -1 && static_cast<uint32_t>(index) >= count)
            abort();
    return 0;
}
