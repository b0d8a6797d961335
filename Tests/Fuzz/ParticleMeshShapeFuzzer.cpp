// Builds a mesh from one input (vertex channels and their formats, index format, raw indices,
// sub-meshes and topologies, bones) and lets the shape emit from it in the input's placement.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// Runs its setup once per process, through the initializer of a function-local static, however
// many inputs follow. The device is static as well, so the pointer handed to SetGfxDevice stays
// valid after the lambda returns.
void Start()
{
    static const bool started = []
    {
        StartFuzzTypeSystem();
        InitializeFloatToHalfTable();
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        return true;
    }();
    (void)started;
}

// Reads the input front to back; past its end every value is 0.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    // Puts the first byte lowest whatever the host's byte order: 01 02 00 00 gives 0x0201, or 513.
    uint32_t Word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= uint32_t(Byte()) << (8 * i);
        return w;
    }
    // Takes the bits as they come, so NaN, infinities and denormals reach the code under test too.
    float Float()
    {
        const uint32_t w = Word();
        float f;
        std::memcpy(&f, &w, sizeof(f));
        return f;
    }
    // The result has n bytes even when the input runs out, so callers may size their reads by n.
    std::vector<uint8_t> Bytes(size_t n)
    {
        std::vector<uint8_t> out(n);
        for (uint8_t& b : out)
            b = Byte();
        return out;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

const uint8_t kColourFormats[4] = {kVertexFormatFloat, kVertexFormatUNorm8, kVertexFormatFloat16, kVertexFormatUNorm16};

// The order of the reads is the input format: moving one changes what every existing input means.
// The caller owns the mesh and ends it with DeleteObject.
Mesh& BuildMesh(Input& in)
{
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    Mesh& mesh = *static_cast<Mesh*>(object);
    const uint32_t vertexCount = in.Byte() % 40;
    // Bit 0 adds normals, bit 1 colours, bit 6 texture coordinates; bits 2-3 pick the colour
    // format and bits 4-5 its dimension less one. 0x36 gives colours alone, as four UNorm8
    // components.
    const uint8_t layout = in.Byte();
    uint32_t mask = 1u << kShaderChannelVertex;
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    if (layout & 1)
        mask |= 1u << kShaderChannelNormal;
    if (layout & 2)
    {
        mask |= 1u << kShaderChannelColor;
        formats[kShaderChannelColor] = VertexFormatAndDimension{kColourFormats[(layout >> 2) & 3],
                                                                uint8_t(1 + ((layout >> 4) & 3))};
    }
    if (layout & 64)
        mask |= 1u << kShaderChannelTexCoord0;
    mesh.ResizeVertices(vertexCount, mask, mask, formats);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
        {
            // The size comes from the layout the mesh has just built, so the bytes read match the
            // chosen format and dimension.
            const uint32_t size = GetChannelSize(mesh.GetVertexData().GetChannel(channel));
            const std::vector<uint8_t> bytes = in.Bytes(size_t(size) * vertexCount);
            if (size != 0 && vertexCount != 0)
                mesh.WriteChannel(channel, bytes.data(), size);
        }

    mesh.SetIndexFormat((in.Byte() & 1) ? kIndexFormat32 : kIndexFormat16);
    // The first byte is the length, at most 255, and need not be a multiple of the index size.
    const std::vector<uint8_t> indices = in.Bytes(in.Byte());
    mesh.SetIndexBuffer(indices.data(), indices.size());
    SubMesh subMeshes[3];
    // 0 to 3, which the array of three can hold.
    const uint32_t subMeshCount = in.Byte() % 4;
    for (uint32_t s = 0; s < subMeshCount; ++s)
    {
        // Start and count are not fitted to the index buffer, so a sub-mesh may reach past its
        // end.
        subMeshes[s].firstByte = in.Byte();
        subMeshes[s].indexCount = in.Byte();
        subMeshes[s].topology = in.Byte() % 7;
    }
    mesh.SetSubMeshes(subMeshes, subMeshCount);
    mesh.SetIsReadable(true);
    return mesh;
}

// Bone influences of the input's width, with indices that may lie past the bone count.
SkinMeshInfo* BuildSkin(Input& in, uint32_t vertexCount, std::vector<uint8_t>& weights)
{
    // Bit 0 asks for a skin, bits 1-2 give the bone count, and bit 3, then bit 4, the influences
    // per vertex. 0x15 gives two bones, two influences and a 16-byte stride.
    const uint8_t choice = in.Byte();
    if ((choice & 1) == 0)
        return nullptr;
    const int32_t boneCount = (choice >> 1) % 4;
    const int32_t bonesPerVertex = (choice & 8) ? 4 : ((choice & 16) ? 2 : 1);
    SkinMeshInfo* skin = CreateSkinMeshInfo(boneCount, 0);
    const size_t stride = bonesPerVertex == 4 ? 32 : (bonesPerVertex == 2 ? 16 : 4);
    // The snapshot may claim more vertices than its influence records hold only up to the mesh's.
    weights = in.Bytes(stride * vertexCount);
    // The skin only borrows this storage, so the caller's vector must outlive its use and not be
    // resized.
    skin->boneWeights = weights.data();
    skin->bonesPerVertex = bonesPerVertex;
    skin->boneCount = boneCount;
    skin->vertexCount = static_cast<int32_t>(vertexCount);
    // With no bones one matrix of 16 floats is still filled.
    for (int32_t i = 0; i < std::max(boneCount, 1) * 16; ++i)
        skin->skinMatrices[i] = in.Float();
    return skin;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Start();
    Input in(data, size);
    Mesh& mesh = BuildMesh(in);

    ShapeModule module;
    module.type = kShapeMesh;
    module.m_Mesh.SetInstanceID(mesh.GetInstanceID());
    // The placement mode uses the whole byte, so it is tied to the other settings: 53 gives
    // placement 2, spawn mode 1, and both flags set.
    const uint8_t settings = in.Byte();
    module.placementMode = settings % 3;
    module.m_MeshSpawn.mode = (settings >> 2) & 3;
    module.m_UseMeshColors = (settings & 16) != 0;
    module.m_UseMeshMaterialIndex = (settings & 32) != 0;
    // 0 to 3, while the mesh has at most three sub-meshes, so 3 is past the last one.
    module.m_MeshMaterialIndex = in.Byte() % 4;
    module.m_MeshSpawn.spread = float(in.Byte() % 5) * 0.25f;
    module.m_MeshNormalOffset = in.Float();
    // Braces evaluate left to right, which fixes the order of the two reads; function arguments
    // would not.
    module.m_MeshSpawnPhase = ShapeModule::Phase{in.Float(), in.Float()};
    module.m_SequentialEmissionCount = in.Word();
    module.ResolveSource();
    module.PrepareForUpdate(nullptr);
    std::vector<uint8_t> weights;
    module.m_SkinningSnapshot = BuildSkin(in, mesh.GetVertexCount(), weights);

    ParticleStorage particles(kMemParticles);
    // 1 to 23, so never empty and within the 32 reserved.
    const size_t count = 1 + in.Byte() % 23;
    particles.reserve(32);
    particles.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        for (int a = 0; a < 3; ++a)
        {
            particles.position[a][i] = 0.0f;
            particles.velocity[a][i] = 0.0f;
        }
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.agePercent[i] = 0.0f;
    }
    ParticleSystemState state;
    state.shapeScale = Vector3f(1, 1, 1);
    ShapeEmissionFrame frame;
    frame.axis[0] = Vector3f(1, 0, 0);
    frame.axis[1] = Vector3f(0, 1, 0);
    frame.axis[2] = Vector3f(0, 0, 1);
    frame.origin = Vector3f(0, 0, 0);
    const ShapeEmissionTiming timing = {in.Float(), in.Float()};
    PlaceParticles(module, state, particles, timing, frame, 0, true, count);
    // The module lets go of its source before the mesh it names is deleted.
    module.ReleaseAfterUpdate();
    module.Cleanup();
    DeleteObject(&mesh);
    // The device outlives this input, so its recorded calls would otherwise pile up over the run.
    // The cast relies on Start having installed this device type.
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
