// Reads one input as cooked collision-mesh bytes, as a hull when the first byte is odd and as a
// triangle mesh otherwise, through the engine's stream over exactly the input's bytes.
#include <cstdint>
#include <vector>
#include "Modules/Physics/MeshCooking.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool s_Started = [] {
        RunStaticInitializers();
        InitializePhysicsKit();
        return IsPhysicsKitLoaded();
    }();
    if (!s_Started || size == 0)
        return 0;
    const bool convex = (data[0] & 1) != 0;
    // A copy of exactly the body, so that reading past it is caught.
    const std::vector<uint8_t> body(data + 1, data + size);
    if (void* mesh = CreateMeshFromCookedData(body.data(), body.size(), convex))
        ReleaseKitMesh(mesh, convex);
    return 0;
}
