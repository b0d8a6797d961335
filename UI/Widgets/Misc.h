#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.UI.Misc: destroying what the widgets made. Missing or destroyed objects are skipped.
struct VuruzEngine_UI_Misc
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Misc);
// While playing a game object leaves its parent first, then goes at the end of the frame.
void Misc_Destroy(VuruzEngine_Object* obj);
// The player is never an editing host, so this too is the deferred destroy.
void Misc_DestroyImmediate(VuruzEngine_Object* obj);
