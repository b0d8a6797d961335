/*
 * Builds a device by expanding the operation list of GfxDeviceOperations.inc once inside the class
 * body. The body tag of each entry picks a macro: PURE entries gain an override that answers a
 * default value, while EMPTY and BASE entries expand to nothing and so inherit.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
template <typename T> T NothingDone()
{
    // Value-initialisation makes this 0, false or null for plain types, where an uninitialised
    // local would hold garbage.
    return T();
}
template <> void NothingDone<void>() {}

// The operations every real device must supply do nothing here as well; the rest keep the base.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class NullGfxDevice : public GfxDevice
{
public:
    NullGfxDevice() : GfxDevice(kMemGfxDevice) { SetRenderer(kGfxRendererNone); }

#define GFX_DEVICE_NULL_PURE(result, name, parameters)                                                                 \
    result name parameters override { return NothingDone<result>(); }
#define GFX_DEVICE_NULL_EMPTY(result, name, parameters)
#define GFX_DEVICE_NULL_BASE(result, name, parameters)
// The tag is pasted onto the macro prefix, so a new tag in the list needs a matching macro here.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_NULL_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_NULL_PURE
#undef GFX_DEVICE_NULL_EMPTY
#undef GFX_DEVICE_NULL_BASE
};
#pragma GCC diagnostic pop
} // namespace

GfxDevice* CreateNullGfxDevice()
{
    return VZ_NEW(NullGfxDevice, kMemGfxDevice)();
}
