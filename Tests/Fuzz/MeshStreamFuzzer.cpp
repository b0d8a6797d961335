// Reads one input as the stored body of a mesh and wakes it (uploading to a recording device). The
// first byte picks the bytes: the rest of the input as it is, or a data-tool mesh (plain or packed by
// the low bit of the second byte) with the (offset, value) byte pairs after it written over it.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Meshes/MeshWriter.h"

namespace
{
struct Bases
{
    std::vector<uint8_t> plain;
    std::vector<uint8_t> packed;
};

std::vector<uint8_t> Body(uint8_t compression)
{
    MeshDescription d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    d.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    d.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d.skin = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
              {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {2, 0, 0, 0}}};
    d.indices = {0, 1, 2, 0, 2, 3, 0, 1, 2, 3};
    d.subMeshes = {{0, 6, 0}, {6, 4, 2}};
    d.compression = compression;
    ObjectBody body;
    std::string error;
    MakeMeshBody(d, body, error);
    return body.bytes;
}

const Bases& Start()
{
    static const Bases bases = [] {
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        return Bases{Body(0), Body(2)};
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
