#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"

struct Typeset_TYP_Text;
struct VuruzEngine_Camera;

// Typeset.TYP_UpdateManager: the rebuild queues of the world-space texts, run before any camera
// culls. Made on first use and kept for the process. Main thread only.
struct Typeset_TYP_UpdateManager
{
    ScriptingObject header;
    ManagedList<Typeset_TYP_Text*>* m_LayoutRebuildQueue;
    ManagedDictionary<int32_t, int32_t>* m_LayoutQueueLookup;
    ManagedList<Typeset_TYP_Text*>* m_GraphicRebuildQueue;
    ManagedDictionary<int32_t, int32_t>* m_GraphicQueueLookup;
};
struct Typeset_TYP_UpdateManager_StaticFields
{
    Typeset_TYP_UpdateManager* s_Instance;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_UpdateManager);

Typeset_TYP_UpdateManager* TYP_UpdateManager_get_instance();
// False when the text is already queued; a null text raises NullReferenceException.
bool TYP_UpdateManager_RegisterTextElementForLayoutRebuild(Typeset_TYP_Text* element);
bool TYP_UpdateManager_RegisterTextElementForGraphicRebuild(Typeset_TYP_Text* element);
void TYP_UpdateManager_UnRegisterTextElementForRebuild(Typeset_TYP_Text* element);
// Layout queue at stage 0, then graphic queue at stage 3; a text queued for its graphic during the
// run is rebuilt in the same run.
void TYP_UpdateManager_DoRebuilds(Typeset_TYP_UpdateManager* self);
void TYP_UpdateManager_OnCameraPreCull(Typeset_TYP_UpdateManager* self, VuruzEngine_Camera* camera);
void TYP_UpdateManager_OnBeginFrameRendering(Typeset_TYP_UpdateManager* self, ScriptingArray* cameras);
