// Reads one input as the stored body of a mesh (see MeshStreamFuzzInput.h) and wakes it, uploading to
// a recording device.
#include <cstdint>
#include <cstdio>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/MeshStreamFuzzInput.h"

namespace
{
void Start()
{
    static const bool started = []
    {
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        static RecordingGfxDevice device;
        SetGfxDevice(&device);
        SetLogOutputStream(std::fopen("/dev/null", "w"));
        MeshStreamFuzzBase(false);
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Start();
    const std::vector<uint8_t> bytes = MeshStreamFuzzBody(data, size);
    if (bytes.empty())
        return 0;
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    Mesh& mesh = *static_cast<Mesh*>(object);
    StoredBytes stored(bytes);
    LoadMeshStreamFuzzBody(mesh, stored);
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        mesh.GetSubMeshDrawRange(s, (size & 1) != 0);
    DeleteObject(&mesh);
    static_cast<RecordingGfxDevice&>(GetGfxDevice()).ClearCalls();
    return 0;
}
