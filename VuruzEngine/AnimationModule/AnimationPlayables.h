#pragma once
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// The animation playable wrappers of AnimationPlayableList.inc: VuruzEngine_<token> with its null
// instance, and for each <token>_GetHandle, <token>_Equals (handle with handle), <token>_get_Null and,
// where the list gives a constructor, <token>_ctor from a handle.

#define ANIMATION_PLAYABLE_CONSTRUCTOR_None(token)
#define ANIMATION_PLAYABLE_CONSTRUCTOR_Checked(token)                                                              \
    void token##_ctor(VuruzEngine_##token* self, ManagedPlayableHandle handle);
#define ANIMATION_PLAYABLE_CONSTRUCTOR_SetOnce(token)                                                              \
    ANIMATION_PLAYABLE_CONSTRUCTOR_Checked(token) void token##_SetHandle(VuruzEngine_##token* self,                \
                                                                         ManagedPlayableHandle handle);
#define ANIMATION_PLAYABLE(token, namespaze, name, constructor)                                                    \
    struct VuruzEngine_##token                                                                                     \
    {                                                                                                              \
        ManagedPlayableHandle m_Handle;                                                                            \
    };                                                                                                             \
    struct VuruzEngine_##token##_StaticFields                                                                      \
    {                                                                                                              \
        VuruzEngine_##token m_NullPlayable;                                                                        \
    };                                                                                                             \
    VO2ROD_DECLARE_CLASS(VuruzEngine_##token);                                                                     \
    ManagedPlayableHandle token##_GetHandle(VuruzEngine_##token* self);                                            \
    bool token##_Equals(VuruzEngine_##token* self, VuruzEngine_##token other);                                     \
    VuruzEngine_##token token##_get_Null();                                                                        \
    ANIMATION_PLAYABLE_CONSTRUCTOR_##constructor(token)
#include "VuruzEngine/AnimationModule/AnimationPlayableList.inc"
#undef ANIMATION_PLAYABLE

// PlayableHandle.IsPlayableOfType<T>: the handle's playable type is exactly T's type object (not a
// base or derived type). Instantiated for each wrapper above; the handle must be valid or null, whose
// type query throws.
template <typename Wrapper>
bool PlayableHandle_IsPlayableOfType(ManagedPlayableHandle* handle);
