// Reads one input as the stored body of a mesh (see MeshStreamFuzzInput.h) and wakes it, uploading to
// a recording device.
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/MeshStreamFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// The initializer of the local static runs once per process, on the first input; later calls skip
// it.
void Start()
{
    static const bool started = []
    {
        StartFuzzTypeSystem();
        InitializeFloatToHalfTable();
        // Static because SetGfxDevice is given its address, and later inputs still use the device
        // after this lambda has returned.
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        MeshStreamFuzzBase(false);
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Start();
    const std::vector<uint8_t> bytes = MeshStreamFuzzBody(data, size);
    if (bytes.empty())
        return 0;
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    Mesh& mesh = *static_cast<Mesh*>(object);
    StoredBytes stored(bytes);
    LoadMeshStreamFuzzBody(mesh, stored);
    // The parity of the input size picks the flag: 7 bytes pass true, 8 pass false.
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        mesh.GetSubMeshDrawRange(s, (size & 1) != 0);
    DeleteObject(&mesh);
    // The device outlives the input, so calls left in it would pile up from run to run. Clearing
    // after DeleteObject also drops whatever the deletion records.
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
