/*
 * Forwards UI profiler samples and markers straight to the engine's internal calls. Nothing is
 * checked or kept here: a sample type goes on as the plain number it came as.
 */
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

void UISystemProfilerApi_BeginSample(int32_t type)
{
    Binding::UISystemProfilerApi_BeginSample::Call(type);
}

void UISystemProfilerApi_EndSample(int32_t type)
{
    Binding::UISystemProfilerApi_EndSample::Call(type);
}

void UISystemProfilerApi_AddMarker(ScriptingString* name, VuruzEngine_Object* obj)
{
    Binding::UISystemProfilerApi_AddMarker::Call(name, reinterpret_cast<ScriptingObjectPtr>(obj));
}

// Scripts get AddMarker alone from this definition; BeginSample and EndSample have no entry in it.
// Abstract and sealed together are how metadata spells a static class.
VO2ROD_CLASS_BEGIN(VuruzEngine_UISystemProfilerApi, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "UISystemProfilerApi",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("AddMarker", UISystemProfilerApi_AddMarker, "System.Void", "System.String,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
