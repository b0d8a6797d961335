/*
 * Declares the internal calls from the shared row list, then defines the line renderer's two
 * colour setters and the trail renderer's time and width accessors. Each entry resolves the
 * managed receiver through GetRequiredEngineObject and forwards to one member of the native
 * renderer, so no state is kept here. Colours take one extra step, a copy out of the caller's
 * memory through ReadColor.
 */
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// The native side of the line and trail renderer internal calls. Colours arrive as the addresses of
// the caller's values; a null or destroyed receiver raises NullReferenceException.

// The rows' declarations, expanded here as Runtime/Export/InternalCallDeclarations.h does.
namespace InternalCalls
{
// The last column of a row picks one of these two macros by token pasting: Native declares the
// function through its alias, Stub expands to nothing, so a stub row leaves just its type alias.
#define LINE_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define LINE_INTERNAL_CALL_DECLARE_Stub(id)
#define INTERNAL_CALL(id, name, parameters, type, native)                                                              \
    using id##_Function = type;                                                                                        \
    LINE_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef LINE_INTERNAL_CALL_DECLARE_Stub
#undef LINE_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

namespace
{
// Copies the bytes out, so the address need not be aligned for a ColorRGBAf, but it must be
// readable for the whole size of the type.
ColorRGBAf ReadColor(const void* address)
{
    ColorRGBAf color;
    std::memcpy(&color, address, sizeof(color));
    return color;
}
} // namespace

void InternalCalls::LineRenderer_set_startColor_Injected(ScriptingObjectPtr self, void* value)
{
    GetRequiredEngineObject<LineRenderer>(self).SetStartColor(ReadColor(value));
}

void InternalCalls::LineRenderer_set_endColor_Injected(ScriptingObjectPtr self, void* value)
{
    GetRequiredEngineObject<LineRenderer>(self).SetEndColor(ReadColor(value));
}

float InternalCalls::TrailRenderer_get_time(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<TrailRenderer>(self).GetTime();
}

void InternalCalls::TrailRenderer_set_time(ScriptingObjectPtr self, float value)
{
    GetRequiredEngineObject<TrailRenderer>(self).SetTime(value);
}

float InternalCalls::TrailRenderer_get_startWidth(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<TrailRenderer>(self).GetStartWidth();
}

void InternalCalls::TrailRenderer_set_startWidth(ScriptingObjectPtr self, float value)
{
    GetRequiredEngineObject<TrailRenderer>(self).SetStartWidth(value);
}

float InternalCalls::TrailRenderer_get_endWidth(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<TrailRenderer>(self).GetEndWidth();
}

void InternalCalls::TrailRenderer_set_endWidth(ScriptingObjectPtr self, float value)
{
    GetRequiredEngineObject<TrailRenderer>(self).SetEndWidth(value);
}
