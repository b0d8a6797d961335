/*
 * Declares the value types through which managed code holds playables and graph outputs, with the
 * functions that work on them. Wrappers around a PlayableHandle stand for nodes, and those around
 * a PlayableOutputHandle for outputs; the two handle types do not mix. The null values live in
 * separate statics structs, reached through the get_Null functions.
 */
#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// The playable wrappers of the core module: each holds one handle and compares by it.

struct VuruzEngine_Playables_Playable
{
    // The handle must stay the only field: PlayableAsset_Internal_CreatePlayable copies
    // sizeof(Playable) bytes to its caller's address, so another field would make it write more.
    VuruzEngine_Playables_PlayableHandle m_Handle;
};
// Kept apart from the instance struct so that the null value adds nothing to the size of a
// playable.
struct VuruzEngine_Playables_Playable_StaticFields
{
    // Valid once the class constructor has run; read it through Playable_get_Null, which sees to
    // that.
    VuruzEngine_Playables_Playable m_NullPlayable;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_Playable);

struct VuruzEngine_Playables_PlayableOutput
{
    VuruzEngine_Playables_PlayableOutputHandle m_Handle;
};
struct VuruzEngine_Playables_PlayableOutput_StaticFields
{
    // Follows the same rule, through PlayableOutput_get_Null.
    VuruzEngine_Playables_PlayableOutput m_NullPlayableOutput;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableOutput);

struct VuruzEngine_Experimental_Playables_CameraPlayable
{
    VuruzEngine_Playables_PlayableHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Playables_CameraPlayable);

struct VuruzEngine_Experimental_Playables_MaterialEffectPlayable
{
    VuruzEngine_Playables_PlayableHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Playables_MaterialEffectPlayable);

struct VuruzEngine_Experimental_Playables_TextureMixerPlayable
{
    VuruzEngine_Playables_PlayableHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Playables_TextureMixerPlayable);

// The outputs of a graph that a script or a texture consumes.
struct VuruzEngine_Playables_ScriptPlayableOutput
{
    // An output handle, so this wrapper cannot be passed where a playable is expected.
    VuruzEngine_Playables_PlayableOutputHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_ScriptPlayableOutput);

struct VuruzEngine_Experimental_Playables_TexturePlayableOutput
{
    VuruzEngine_Playables_PlayableOutputHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Playables_TexturePlayableOutput);

// What a graph's outputs deliver their notifications to.
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_INotificationReceiver);

// Plain aliases: both names mean the same type and can be mixed freely.
typedef VuruzEngine_Playables_Playable ManagedPlayable;
typedef VuruzEngine_Playables_PlayableOutput ManagedPlayableOutput;

// The get_Null functions may run a class constructor on first use; the others just read the
// handles they are given.
ManagedPlayable Playable_get_Null();
ManagedPlayableHandle Playable_GetHandle(ManagedPlayable* self);
bool Playable_Equals(ManagedPlayable* self, ManagedPlayable other);
ManagedPlayableOutput PlayableOutput_get_Null();
ManagedPlayableOutputHandle PlayableOutput_GetHandle(ManagedPlayableOutput* self);
bool PlayableOutput_Equals(ManagedPlayableOutput* self, ManagedPlayableOutput other);
ManagedPlayableOutputHandle ScriptPlayableOutput_GetHandle(VuruzEngine_Playables_ScriptPlayableOutput* self);
ManagedPlayableOutputHandle TexturePlayableOutput_GetHandle(VuruzEngine_Experimental_Playables_TexturePlayableOutput* self);
bool CameraPlayable_Equals(VuruzEngine_Experimental_Playables_CameraPlayable* self,
                           VuruzEngine_Experimental_Playables_CameraPlayable other);
bool MaterialEffectPlayable_Equals(VuruzEngine_Experimental_Playables_MaterialEffectPlayable* self,
                                   VuruzEngine_Experimental_Playables_MaterialEffectPlayable other);
bool TextureMixerPlayable_Equals(VuruzEngine_Experimental_Playables_TextureMixerPlayable* self,
                                 VuruzEngine_Experimental_Playables_TextureMixerPlayable other);
