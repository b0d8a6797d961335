/*
 * Generates the functions and class definition of each wrapper in AnimationPlayableList.inc by
 * including that list twice, with a different ANIMATION_PLAYABLE each time. The first pass gives
 * the type checks a class and a name per wrapper; the second emits the accessors, constructors and
 * class tables that rely on them, so the order of the passes matters. A handle enters a wrapper
 * through its constructor, by way of CheckedHandle, and is read back by GetHandle and Equals. Each
 * wrapper's null instance sits in its static fields, which its class constructor fills.
 */
#include "VuruzEngine/AnimationModule/AnimationPlayables.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

namespace
{
// Declared without a body on purpose: using a wrapper that is not in the list stops the build
// instead of checking against the wrong class.
template <typename Wrapper>
struct PlayableWrapperTraits;

// First pass over the list, one specialization per entry. Name() joins adjacent string literals,
// so the list must give namespaze and name as literals, not as variables. The constructor column
// is ignored here.
#define ANIMATION_PLAYABLE(token, namespaze, name, constructor)                                                    \
    template <>                                                                                                    \
    struct PlayableWrapperTraits<VuruzEngine_##token>                                                              \
    {                                                                                                              \
        static ScriptingClass* Class() { return VO2ROD_CLASS(VuruzEngine_##token); }                               \
        static const char* Name() { return namespaze "." name; }                                                   \
    };
#include "VuruzEngine/AnimationModule/AnimationPlayableList.inc"
#undef ANIMATION_PLAYABLE

// A null or stale handle is taken as it is: only a live playable of another type is refused.
template <typename Wrapper>
ManagedPlayableHandle CheckedHandle(ManagedPlayableHandle handle)
{
    // IsValid has to come first: the type query throws on a null handle, and the short circuit
    // keeps null and stale handles away from it.
    if (PlayableHandle_IsValid(&handle) && !PlayableHandle_IsPlayableOfType<Wrapper>(&handle))
    {
        // The message is built only on the failing path, so an accepted handle costs no string
        // work.
        const std::string message =
            std::string("Incompatible handle: the playable is not an ") + PlayableWrapperTraits<Wrapper>::Name() + ".";
        RaiseCorlibException("System", "InvalidCastException", message.c_str());
    }
    // The handle comes back unchanged, which lets callers check and store in one expression.
    return handle;
}

// Lets a wrapper take a handle only while it holds no valid one. A wrapper whose handle is null or
// has gone stale can still be given a new one.
template <typename Wrapper>
void SetHandleOnce(Wrapper* self, ManagedPlayableHandle handle)
{
    // This looks at the handle already stored, not the new one, so m_Handle must be initialized
    // before the call.
    if (PlayableHandle_IsValid(&self->m_Handle))
        RaiseCorlibException("System", "InvalidOperationException",
                             "Cannot call SetHandle: the playable already holds a valid handle.");
    // The check runs before the store, so a handle of the wrong type raises and leaves m_Handle as
    // it was.
    self->m_Handle = CheckedHandle<Wrapper>(handle);
}
} // namespace

// The body lives here and not in the header, so other source files can link only to the
// instantiations that the second pass below emits, one per listed wrapper.
template <typename Wrapper>
bool PlayableHandle_IsPlayableOfType(ManagedPlayableHandle* handle)
{
    // Type objects are compared by identity. This relies on the runtime giving one type object per
    // class, and it is why a derived type does not match.
    return PlayableHandle_GetPlayableType(handle) ==
           scripting_class_get_type_object(PlayableWrapperTraits<Wrapper>::Class());
}

// The constructor column of the list picks one of these by token pasting: None, Checked or
// SetOnce. A new kind needs a BODY and a ROW macro here and a declaration macro in the header, all
// with the same suffix.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_BODY_None(token)
// Checked overwrites whatever the wrapper held, with no test of the old handle.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_BODY_Checked(token)                                                         \
    void token##_ctor(VuruzEngine_##token* self, ManagedPlayableHandle handle)                                     \
    {                                                                                                              \
        self->m_Handle = CheckedHandle<VuruzEngine_##token>(handle);                                               \
    }
// The constructor stores the null handle first because SetHandle reads m_Handle before writing it.
// Without that step, leftover bytes in self could be taken for a valid handle and make
// construction raise. With it, the set-once test passes and only the type check can refuse the new
// handle.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_BODY_SetOnce(token)                                                         \
    void token##_SetHandle(VuruzEngine_##token* self, ManagedPlayableHandle handle)                                \
    {                                                                                                              \
        SetHandleOnce(self, handle);                                                                               \
    }                                                                                                              \
    void token##_ctor(VuruzEngine_##token* self, ManagedPlayableHandle handle)                                     \
    {                                                                                                              \
        self->m_Handle = PlayableHandle_get_Null();                                                                \
        token##_SetHandle(self, handle);                                                                           \
    }
// Empty, so a None wrapper's table goes straight from get_Null to its class constructor, and
// scripts see no .ctor row.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_ROW_None(token)
// The row carries its own semicolon, since the class table below expands it with none after it.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_ROW_Checked(token)                                                          \
    VO2ROD_METHOD(".ctor", token##_ctor, "System.Void", "VuruzEngine.Playables.PlayableHandle",                    \
                  kMethodAttrPublic | kMethodAttrSpecialName);
// Reuses the Checked row, as both kinds have a constructor with the same name and signature, then
// adds SetHandle as a private method.
#define ANIMATION_PLAYABLE_CONSTRUCTOR_ROW_SetOnce(token)                                                          \
    ANIMATION_PLAYABLE_CONSTRUCTOR_ROW_Checked(token)                                                              \
    VO2ROD_METHOD("SetHandle", token##_SetHandle, "System.Void", "VuruzEngine.Playables.PlayableHandle",           \
                  kMethodAttrPrivate);

// Second pass over the list, one set of functions and one class table per entry. get_Null must
// start the class initializer before it reads the static field, because token##_cctor is what
// fills m_NullPlayable; read earlier, the field would not yet hold that value. The class
// constructor takes its value from PlayableHandle_get_Null and not from the wrapper's own
// get_Null, which would lead back into the initialization under way. Equals compares handles only,
// so two wrappers made separately from the same handle are equal.
#define ANIMATION_PLAYABLE(token, namespaze, name, constructor)                                                    \
    template bool PlayableHandle_IsPlayableOfType<VuruzEngine_##token>(ManagedPlayableHandle * handle);            \
    ManagedPlayableHandle token##_GetHandle(VuruzEngine_##token* self)                                             \
    {                                                                                                              \
        return self->m_Handle;                                                                                     \
    }                                                                                                              \
    bool token##_Equals(VuruzEngine_##token* self, VuruzEngine_##token other)                                      \
    {                                                                                                              \
        return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);                                         \
    }                                                                                                              \
    VuruzEngine_##token token##_get_Null()                                                                         \
    {                                                                                                              \
        scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_##token));                                           \
        return VO2ROD_STATICS(VuruzEngine_##token)->m_NullPlayable;                                                \
    }                                                                                                              \
    ANIMATION_PLAYABLE_CONSTRUCTOR_BODY_##constructor(token)                                                       \
    static void token##_cctor()                                                                                    \
    {                                                                                                              \
        VO2ROD_STATICS(VuruzEngine_##token)->m_NullPlayable = VuruzEngine_##token{PlayableHandle_get_Null()};      \
    }                                                                                                              \
    VO2ROD_VALUETYPE_BEGIN(VuruzEngine_##token, VUZ_ANIMATION_MODULE_IMAGE, namespaze, name,                       \
                           kTypeAttrPublic | kTypeAttrSequentialLayout)                                            \
        VO2ROD_FIELD(m_Handle, "VuruzEngine.Playables.PlayableHandle", kFieldAttrPrivate);                         \
        VO2ROD_STATIC_FIELD(VuruzEngine_##token##_StaticFields, m_NullPlayable, namespaze "." name,                \
                            kFieldAttrPrivate | kFieldAttrStatic);                                                 \
        VO2ROD_METHOD("GetHandle", token##_GetHandle, "VuruzEngine.Playables.PlayableHandle", "",                  \
                      kMethodAttrPublic);                                                                          \
        VO2ROD_METHOD("Equals", token##_Equals, "System.Boolean", namespaze "." name, kMethodAttrPublic);          \
        VO2ROD_METHOD("get_Null", token##_get_Null, namespaze "." name, "",                                        \
                      kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);                             \
        ANIMATION_PLAYABLE_CONSTRUCTOR_ROW_##constructor(token) builder.ClassConstructor(&token##_cctor);          \
    VO2ROD_CLASS_END()
#include "VuruzEngine/AnimationModule/AnimationPlayableList.inc"
#undef ANIMATION_PLAYABLE
