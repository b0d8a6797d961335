#pragma once
// The managed side of animation events: VuruzEngine.AnimationEvent, the object a receiver with an
// AnimationEvent parameter gets, and the two value types it copies from the Animator.
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"

struct AnimationEvent;

#define VUZ_ANIMATION_MODULE_IMAGE "VuruzEngine.AnimationModule.dll"

struct VuruzEngine_AnimatorStateInfo
{
    int32_t m_Name;
    int32_t m_Path;
    int32_t m_FullPath;
    float m_NormalizedTime;
    float m_Length;
    float m_Speed;
    float m_SpeedMultiplier;
    int32_t m_Tag;
    int32_t m_Loop;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimatorStateInfo);

struct VuruzEngine_AnimatorClipInfo
{
    int32_t m_ClipInstanceID;
    float m_Weight;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimatorClipInfo);

struct VuruzEngine_AnimationEvent
{
    ScriptingObject header;
    float m_Time;
    ScriptingString* m_FunctionName;
    ScriptingString* m_StringParameter;
    ScriptingObject* m_ObjectReferenceParameter;
    float m_FloatParameter;
    int32_t m_IntParameter;
    int32_t m_MessageOptions;
    int32_t m_Source; // 0 none, 1 legacy animation, 2 Animator
    ScriptingObject* m_StateSender;
    VuruzEngine_AnimatorStateInfo m_AnimatorStateInfo;
    VuruzEngine_AnimatorClipInfo m_AnimatorClipInfo;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimationEvent);

// Null before the scripting runtime has started.
ScriptingClass* GetManagedAnimationEventClass();
// A new managed event filled from the native one (its senders as set for the running dispatch).
ScriptingObject* CreateManagedAnimationEvent(const AnimationEvent& event);
