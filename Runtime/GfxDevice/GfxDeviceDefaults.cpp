/*
 * Generates the default method bodies by expanding the operation list with macros: a PURE entry
 * becomes a method that returns NothingDone of its result type, while EMPTY and BASE entries
 * produce no code.
 */
#include "Runtime/GfxDevice/GfxDeviceDefaults.h"

namespace
{
// T() value-initialises, which gives 0, false or null for plain types; a result type must
// therefore be default-constructible.
template <typename T> T NothingDone()
{
    return T();
}
template <> void NothingDone<void>() {}
} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_DEFAULTS_PURE(result, name, parameters)                                                             \
    result GfxDeviceDefaults::name parameters                                                                          \
    {                                                                                                                  \
        return NothingDone<result>();                                                                                  \
    }
#define GFX_DEVICE_DEFAULTS_EMPTY(result, name, parameters)
#define GFX_DEVICE_DEFAULTS_BASE(result, name, parameters)
// Pastes the entry's body kind onto the macro name, so a new kind in the list needs a matching
// macro here and in the header.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_DEFAULTS_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_DEFAULTS_PURE
#undef GFX_DEVICE_DEFAULTS_EMPTY
#undef GFX_DEVICE_DEFAULTS_BASE
#pragma GCC diagnostic pop
