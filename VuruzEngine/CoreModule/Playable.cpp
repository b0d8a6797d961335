/*
 * Implements the thin value types that wrap a playable or output handle, and registers them with
 * the runtime. Equality is decided by the handle operators alone, so two wrappers are equal when
 * their handles are. Playable and PlayableOutput each keep a shared null value in their statics,
 * filled by a class constructor. The get_Null functions trigger that constructor before they read
 * the value, and the records in the second half connect the functions to their managed names.
 */
#include "VuruzEngine/CoreModule/Playable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Builds the value straight from the null handle. Calling Playable_get_Null here would lead back
// into the initialization of this same class.
void Playable_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Playables_Playable)->m_NullPlayable = ManagedPlayable{PlayableHandle_get_Null()};
}

// The output counterpart of Playable_cctor, run for its own class; initializing one of the two
// classes does not fill the other's null value.
void PlayableOutput_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Playables_PlayableOutput)->m_NullPlayableOutput =
        ManagedPlayableOutput{PlayableOutputHandle_get_Null()};
}
} // namespace

ManagedPlayable Playable_get_Null()
{
    // Native code reads the statics directly, so it has to ask for the class constructor itself.
    // Without this line an early caller could read m_NullPlayable before it is set.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Playables_Playable));
    // Returned by value, so a caller that changes its copy leaves the shared null untouched.
    return VO2ROD_STATICS(VuruzEngine_Playables_Playable)->m_NullPlayable;
}

// As an instance method of a value type, it receives a pointer to the wrapper, not a boxed object.
ManagedPlayableHandle Playable_GetHandle(ManagedPlayable* self)
{
    return self->m_Handle;
}

bool Playable_Equals(ManagedPlayable* self, ManagedPlayable other)
{
    // The comparison is left to the handle's own operator, so a change to what makes handles equal
    // reaches every playable wrapper here.
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

ManagedPlayableOutput PlayableOutput_get_Null()
{
    // Same rule as in Playable_get_Null: initialize the class first, then read its static.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Playables_PlayableOutput));
    return VO2ROD_STATICS(VuruzEngine_Playables_PlayableOutput)->m_NullPlayableOutput;
}

ManagedPlayableOutputHandle PlayableOutput_GetHandle(ManagedPlayableOutput* self)
{
    return self->m_Handle;
}

bool PlayableOutput_Equals(ManagedPlayableOutput* self, ManagedPlayableOutput other)
{
    // Output handles are a separate type with an equality operator of their own.
    return PlayableOutputHandle_op_Equality(self->m_Handle, other.m_Handle);
}

// Both sides must be camera playables. To compare one with another kind of playable, compare their
// handles.
bool CameraPlayable_Equals(VuruzEngine_Experimental_Playables_CameraPlayable* self,
                           VuruzEngine_Experimental_Playables_CameraPlayable other)
{
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

bool MaterialEffectPlayable_Equals(VuruzEngine_Experimental_Playables_MaterialEffectPlayable* self,
                                   VuruzEngine_Experimental_Playables_MaterialEffectPlayable other)
{
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

bool TextureMixerPlayable_Equals(VuruzEngine_Experimental_Playables_TextureMixerPlayable* self,
                                 VuruzEngine_Experimental_Playables_TextureMixerPlayable other)
{
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

// The two specialised outputs offer only their handle here; to compare them, take the handles and
// use PlayableOutputHandle_op_Equality.
ManagedPlayableOutputHandle ScriptPlayableOutput_GetHandle(VuruzEngine_Playables_ScriptPlayableOutput* self)
{
    return self->m_Handle;
}

ManagedPlayableOutputHandle TexturePlayableOutput_GetHandle(VuruzEngine_Experimental_Playables_TexturePlayableOutput* self)
{
    return self->m_Handle;
}

// The managed names of the two handle types, shared by the field and method records below. They
// are matched as text, so a typing error in one would not be caught by the C++ compiler.
#define PLAYABLE_HANDLE "VuruzEngine.Playables.PlayableHandle"
#define OUTPUT_HANDLE "VuruzEngine.Playables.PlayableOutputHandle"

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_Playable, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables", "Playable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, PLAYABLE_HANDLE, kFieldAttrPrivate);
    // The null value has the type of the class itself. That works because it is a static, stored
    // apart from the instances; an instance field of this type would make the struct contain
    // itself.
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_Playable_StaticFields, m_NullPlayable, "VuruzEngine.Playables.Playable",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Marked static, which is why Playable_get_Null takes no self, unlike the two instance methods
    // that follow.
    VO2ROD_METHOD("get_Null", Playable_get_Null, "VuruzEngine.Playables.Playable", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetHandle", Playable_GetHandle, PLAYABLE_HANDLE, "", kMethodAttrPublic);
    VO2ROD_METHOD("Equals", Playable_Equals, "System.Boolean", "VuruzEngine.Playables.Playable", kMethodAttrPublic);
    // Hands the runtime the function that scripting_runtime_class_init is to run; without it
    // m_NullPlayable would not be filled.
    builder.ClassConstructor(&Playable_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_PlayableOutput, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "PlayableOutput", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, OUTPUT_HANDLE, kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_Playables_PlayableOutput_StaticFields, m_NullPlayableOutput,
                        "VuruzEngine.Playables.PlayableOutput", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("get_Null", PlayableOutput_get_Null, "VuruzEngine.Playables.PlayableOutput", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetHandle", PlayableOutput_GetHandle, OUTPUT_HANDLE, "", kMethodAttrPublic);
    VO2ROD_METHOD("Equals", PlayableOutput_Equals, "System.Boolean", "VuruzEngine.Playables.PlayableOutput",
                  kMethodAttrPublic);
    // Each class registers its own constructor, as the two null values are initialized
    // independently.
    builder.ClassConstructor(&PlayableOutput_cctor);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_Playables_CameraPlayable, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Playables", "CameraPlayable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, PLAYABLE_HANDLE, kFieldAttrPrivate);
    // The parameter is the wrapper type itself, so the argument arrives as a plain value and needs
    // no unboxing.
    VO2ROD_METHOD("Equals", CameraPlayable_Equals, "System.Boolean", "VuruzEngine.Experimental.Playables.CameraPlayable",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_Playables_MaterialEffectPlayable, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Playables", "MaterialEffectPlayable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, PLAYABLE_HANDLE, kFieldAttrPrivate);
    // No class constructor is registered for this type, nor for the camera and texture mixer
    // playables, since they have no statics to fill.
    VO2ROD_METHOD("Equals", MaterialEffectPlayable_Equals, "System.Boolean",
                  "VuruzEngine.Experimental.Playables.MaterialEffectPlayable", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_Playables_TextureMixerPlayable, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Playables", "TextureMixerPlayable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, PLAYABLE_HANDLE, kFieldAttrPrivate);
    VO2ROD_METHOD("Equals", TextureMixerPlayable_Equals, "System.Boolean",
                  "VuruzEngine.Experimental.Playables.TextureMixerPlayable", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Playables_ScriptPlayableOutput, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "ScriptPlayableOutput", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, OUTPUT_HANDLE, kFieldAttrPrivate);
    // Returns the output handle type, in step with the m_Handle record above; a playable handle
    // would not fit here.
    VO2ROD_METHOD("GetHandle", ScriptPlayableOutput_GetHandle, OUTPUT_HANDLE, "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_Playables_TexturePlayableOutput, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.Playables", "TexturePlayableOutput",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, OUTPUT_HANDLE, kFieldAttrPrivate);
    VO2ROD_METHOD("GetHandle", TexturePlayableOutput_GetHandle, OUTPUT_HANDLE, "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzEngine_Playables_INotificationReceiver, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Playables",
                       "INotificationReceiver", kTypeAttrPublic)
VO2ROD_CLASS_END()
