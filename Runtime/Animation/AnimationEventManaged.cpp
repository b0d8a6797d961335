#include "Runtime/Animation/AnimationEventManaged.h"
#include <cstring>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_AnimatorStateInfo, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "AnimatorStateInfo",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Name, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Path, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FullPath, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_NormalizedTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Length, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Speed, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SpeedMultiplier, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Tag, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Loop, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_AnimatorClipInfo, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "AnimatorClipInfo",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_ClipInstanceID, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Weight, "System.Single", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_AnimationEvent, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "AnimationEvent",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Time, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FunctionName, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_StringParameter, "System.String", kFieldAttrPrivate);
    // Typed System.Object so that the class links without the core module's classes.
    VO2ROD_FIELD(m_ObjectReferenceParameter, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_FloatParameter, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_IntParameter, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MessageOptions, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Source, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_StateSender, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AnimatorStateInfo, "VuruzEngine.AnimatorStateInfo", kFieldAttrPrivate);
    VO2ROD_FIELD(m_AnimatorClipInfo, "VuruzEngine.AnimatorClipInfo", kFieldAttrPrivate);
VO2ROD_CLASS_END()

ScriptingClass* GetManagedAnimationEventClass()
{
    return VO2ROD_CLASS(VuruzEngine_AnimationEvent);
}

ScriptingObject* CreateManagedAnimationEvent(const AnimationEvent& event)
{
    ScriptingClass* klass = GetManagedAnimationEventClass();
    if (klass == nullptr)
        return nullptr;
    auto* managed = reinterpret_cast<VuruzEngine_AnimationEvent*>(scripting_object_new(klass));
    if (managed == nullptr)
        return nullptr;
    managed->m_Time = event.time;
    managed->m_FunctionName = scripting_string_new_len(event.functionName.c_str(), event.functionName.size());
    managed->m_StringParameter = scripting_string_new_len(event.data.c_str(), event.data.size());
    Object* referenced = event.objectReferenceParameter;
    managed->m_ObjectReferenceParameter = referenced != nullptr ? GetOrCreateScriptingWrapper(referenced) : nullptr;
    managed->m_FloatParameter = event.floatParameter;
    managed->m_IntParameter = event.intParameter;
    managed->m_MessageOptions = event.messageOptions;
    managed->m_Source = event.stateSender != nullptr ? 1 : event.animatorClipInfo != nullptr ? 2 : 0;
    // Legacy animation states have no managed wrapper in this build.
    managed->m_StateSender = nullptr;
    static_assert(sizeof(VuruzEngine_AnimatorStateInfo) == sizeof(AnimatorStateInfo), "nine 32-bit fields");
    if (event.animatorStateInfo != nullptr)
        std::memcpy(&managed->m_AnimatorStateInfo, event.animatorStateInfo, sizeof(AnimatorStateInfo));
    else
        std::memset(&managed->m_AnimatorStateInfo, 0, sizeof(managed->m_AnimatorStateInfo));
    managed->m_AnimatorClipInfo = VuruzEngine_AnimatorClipInfo{0, 0.0f};
    if (const AnimatorClipInfo* clip = event.animatorClipInfo)
    {
        // A clip destroyed since gives 0.
        managed->m_AnimatorClipInfo.m_ClipInstanceID =
            InstanceIDToObjectMap::find(clip->clipInstanceID) != nullptr ? clip->clipInstanceID : 0;
        managed->m_AnimatorClipInfo.m_Weight = clip->weight;
    }
    return &managed->header;
}
