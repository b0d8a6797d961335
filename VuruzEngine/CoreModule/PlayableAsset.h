#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Playable.h"

// VuruzEngine.Playables.PlayableBinding: one output of a playable asset. Its statics are the empty
// output list and the default duration that assets report.
struct VuruzEngine_Playables_PlayableBinding
{
    ScriptingString* m_StreamName;
    VuruzEngine_Object* m_SourceObject;
};
struct VuruzEngine_Playables_PlayableBinding_StaticFields
{
    ScriptingArray* None;
    double DefaultDuration;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableBinding);

// VuruzEngine.Playables.PlayableAsset: a scriptable object that the engine asks for playables and
// their duration. Script subclasses provide CreatePlayable.
struct VuruzEngine_Playables_PlayableAsset
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableAsset);

// VuruzEngine.Playables.PlayableBehaviour: the base of script playable behaviours.
struct VuruzEngine_Playables_PlayableBehaviour
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Playables_PlayableBehaviour);

double PlayableAsset_get_duration(VuruzEngine_Playables_PlayableAsset* self);
ScriptingArray* PlayableAsset_get_outputs(VuruzEngine_Playables_PlayableAsset* self);
// Entry points the engine calls by name; each writes its result at the address given.
void PlayableAsset_Internal_CreatePlayable(VuruzEngine_Playables_PlayableAsset* asset,
                                           VuruzEngine_Playables_PlayableGraph graph, VuruzEngine_GameObject* go,
                                           intptr_t ptr);
void PlayableAsset_Internal_GetPlayableAssetDuration(VuruzEngine_Playables_PlayableAsset* asset, intptr_t ptrToDouble);

// A member-wise copy.
ScriptingObject* PlayableBehaviour_Clone(VuruzEngine_Playables_PlayableBehaviour* self);
