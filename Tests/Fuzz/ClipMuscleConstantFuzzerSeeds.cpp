// Writes the seed corpus of ClipMuscleConstantFuzzer into the folder given: a default muscle clip
// and clips whose streamed, dense and constant parts are built from curves.
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Animation/animcore/DenseClipBuilder.h"
#include "Runtime/Animation/animcore/StreamedClipBuilder.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/ClipMuscleConstantFuzzInput.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

void Save(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// streamed curves, dense curves, constants; channel entries on the last curve.
std::vector<uint8_t> BuiltClip(int streamed, int dense, int constants)
{
    using namespace animcore;
    FuzzMuscleClip clip;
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
    BuildStreamedClip(*builder, sampled->m_StreamedClip, clip.allocator);
    DestroyStreamedClipBuilder(builder);
    if (dense > 0)
    {
        InitDenseClip(sampled->m_DenseClip, static_cast<uint32_t>(dense), clip.allocator, 0.0f, 0.5f, 10.0f);
        for (int i = 0; i < dense; ++i)
            SampleFloatCurve(sampled->m_DenseClip, static_cast<uint32_t>(i), curve);
    }
    CreateFloatBlobArray(sampled->m_ConstantClip.curveCount, sampled->m_ConstantClip.data,
                         static_cast<uint32_t>(constants), clip.allocator);
    const int total = streamed + dense + constants;
    if (total > 0)
    {
        clip.constant->m_IndexArray[0] = total - 1;
        clip.constant->m_IndexArray[60] = 0;
    }
    ResizeBlobArray(clip.constant->m_ValueArrayCount, clip.constant->m_ValueArrayDelta, static_cast<size_t>(total),
                    &clip.allocator);
    clip.size = 4096;
    return WriteFuzzMuscleClip(clip);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    RunStaticInitializers();
    const std::string folder = argv[1];
    MakeFolders(folder);
    FuzzMuscleClip empty;
    Save(folder, "default", WriteFuzzMuscleClip(empty));
    Save(folder, "streamed", BuiltClip(3, 0, 0));
    Save(folder, "dense", BuiltClip(0, 2, 0));
    Save(folder, "mixed", BuiltClip(2, 1, 2));
    return 0;
}
