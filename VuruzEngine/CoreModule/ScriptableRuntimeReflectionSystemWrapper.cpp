/*
 * Holds one reference to a reflection system and forwards ticks to it. Both tick entries go
 * through the same helper, so they give the same answer and differ only in how they hand it back.
 * The system can be replaced between ticks, since the reference is read afresh each time.
 */
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystemWrapper.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystem.h"

namespace
{
typedef ReflectionSystemWrapper Self;

bool Tick(Self* self)
{
    // The null test comes first and short-circuits: an empty slot yields false without an
    // interface call, which would raise an exception on null.
    return self->implementation != nullptr && IScriptableRuntimeReflectionSystem_TickRealtimeProbes(self->implementation);
}

void Wrapper_ctor(Self* self)
{
    self->implementation = nullptr;
}
} // namespace

// Native counterpart of a managed "new": allocates the object, then runs the same constructor that
// is registered below as .ctor.
Self* ScriptableRuntimeReflectionSystemWrapper_New()
{
    Self* self = vo2rod_collections::NewObject<Self>(
        VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemWrapper));
    Wrapper_ctor(self);
    return self;
}

ScriptingObject* ScriptableRuntimeReflectionSystemWrapper_get_implementation(Self* self)
{
    return self->implementation;
}

// Stores the reference and nothing more. The previous system is not disposed here; a caller that
// replaces one has to do that itself beforehand.
void ScriptableRuntimeReflectionSystemWrapper_set_implementation(Self* self, ScriptingObject* value)
{
    self->implementation = value;
}

bool ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes(
    Self* self, bool* result)
{
    *result = Tick(self);
    return *result;
}

bool ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes_ReturnResult(
    Self* self)
{
    return Tick(self);
}

// The backing field's managed name is not a valid C++ identifier, so it is registered by hand with
// an explicit name and offset. The offset is taken from the struct member, so it follows the
// layout if fields are added.
VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemWrapper, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "ScriptableRuntimeReflectionSystemWrapper",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    builder.Field("<implementation>k__BackingField", "VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem",
                  static_cast<uint32_t>(offsetof(ThisStruct, implementation)), kFieldAttrPrivate);
    const uint32_t property = kMethodAttrPrivate | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", Wrapper_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_implementation", ScriptableRuntimeReflectionSystemWrapper_get_implementation,
                  "VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem", "", property);
    VO2ROD_METHOD("set_implementation", ScriptableRuntimeReflectionSystemWrapper_set_implementation, "System.Void",
                  "VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem", property);
    // The ampersand marks a by-reference Boolean, matching the native bool pointer.
    VO2ROD_METHOD("Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes",
                  ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes,
                  "System.Boolean", "System.Boolean&", kMethodAttrPrivate);
    VO2ROD_METHOD(
        "Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes_ReturnResult",
        ScriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes_ReturnResult,
        "System.Boolean", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
