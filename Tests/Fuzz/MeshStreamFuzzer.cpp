// Reads one input as the stored body of a mesh and wakes it (uploading to a recording device). The
// first byte picks the bytes: the rest of the input as it is, or a data-tool mesh (plain or packed by
// the low bit of the second byte) with the (offset, value) byte pairs after it written over it.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/MeshStreamFuzzInput.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
struct Bases
{
    std::vector<uint8_t> plain;
    std::vector<uint8_t> packed;
};

const Bases& Start()
{
    static const Bases bases = []
    {
        StartFuzzTypeSystem();
        InitializeFloatToHalfTable();
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        return Bases{MeshStreamFuzzBody(0), MeshStreamFuzzBody(2)};
    }();
    return bases;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const Bases& bases = Start();
    if (size < 2)
        return 0;
    std::vector<uint8_t> bytes;
    if (data[0] % 2 == 0)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = (data[1] & 1) != 0 ? bases.packed : bases.plain;
        PatchBytes(bytes, data, size, 2);
    }
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    Mesh& mesh = *static_cast<Mesh*>(object);
    StoredBytes(bytes).ReadBinary(mesh);
    // A stored resource path would start a file read; the stream alone is what is tested here.
    mesh.SetStreamData(StreamingInfo());
    mesh.AwakeFromLoad(kAwakeFromLoadDidLoad);
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        mesh.GetSubMeshDrawRange(s, (size & 1) != 0);
    DeleteObject(&mesh);
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
