/*
 * Keeps one shim behind a file-local static and hands out a reference.
 */
#include "Modules/XR/IVRDeviceShim.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<IVRDeviceShim> s_Shim(kMemVR, "IVRDeviceShim", "VR");
}

IVRDeviceShim::~IVRDeviceShim() = default;

IVRDeviceShim& GetIVRDeviceShim()
{
    return s_Shim.Get();
}
