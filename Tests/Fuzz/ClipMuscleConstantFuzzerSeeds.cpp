// Writes the seed corpus of ClipMuscleConstantFuzzer into the folder given: a default muscle clip
// and clips whose streamed, dense and constant parts are built from curves.
#include <vector>
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ClipMuscleConstantFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"

namespace
{
// streamed curves, dense curves, constants; channel entries on the last curve.
std::vector<uint8_t> BuiltClip(int streamed, int dense, int constants)
{
    using namespace animcore;
    FuzzMuscleClip clip;
    // The constant and its parts come from the clip's own allocator, so they live as long as the
    // clip.
    clip.constant = new (clip.allocator.Allocate(sizeof(ClipMuscleConstant), 16)) ClipMuscleConstant();
    Clip* sampled = CreateClip(clip.allocator);
    clip.constant->m_Clip.Set(sampled);
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(0.4f, -1.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    StreamedClipBuilder* builder = CreateStreamedClipBuilder(streamed, 0);
    for (int i = 0; i < streamed; ++i)
        AddFloatCurve(*builder, i, curve);
    // The result goes into the clip's allocator, which lets the builder be destroyed before the
    // clip is written.
    BuildStreamedClip(*builder, sampled->m_StreamedClip, clip.allocator);
    DestroyStreamedClipBuilder(builder);
    if (dense > 0)
    {
        // The dense clip needs its storage set up before a curve can be sampled into it.
        InitDenseClip(sampled->m_DenseClip, static_cast<uint32_t>(dense), clip.allocator, 0.0f, 0.5f, 10.0f);
        for (int i = 0; i < dense; ++i)
            SampleFloatCurve(sampled->m_DenseClip, static_cast<uint32_t>(i), curve);
    }
    CreateFloatBlobArray(sampled->m_ConstantClip.curveCount, sampled->m_ConstantClip.data,
                         static_cast<uint32_t>(constants), clip.allocator);
    const int total = streamed + dense + constants;
    // The fuzzer aborts on an index, other than -1, that is not below the curve count.
    // BuiltClip(2, 1, 2) has total 5, so channel 0 gets 4, the last curve, and channel 60 gets 0,
    // the first. With no curves both keep their defaults.
    if (total > 0)
    {
        clip.constant->m_IndexArray[0] = total - 1;
        clip.constant->m_IndexArray[60] = 0;
    }
    ResizeBlobArray(clip.constant->m_ValueArrayCount, clip.constant->m_ValueArrayDelta, static_cast<size_t>(total),
                    &clip.allocator);
    // This number is not part of the seed: WriteFuzzMuscleClip leaves out the four-byte size
    // field, and a read puts the input's length there.
    clip.size = 4096;
    return WriteFuzzMuscleClip(clip);
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    // Constant and size stay unset, so this seed is what the writer stores for a null constant.
    FuzzMuscleClip empty;
    corpus.Add("default", WriteFuzzMuscleClip(empty));
    corpus.Add("streamed", BuiltClip(3, 0, 0));
    corpus.Add("dense", BuiltClip(0, 2, 0));
    corpus.Add("mixed", BuiltClip(2, 1, 2));
    return true;
}
