#include "VuruzEngine/IMGUIModule/GUIExitException.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
void Ctor(VuruzEngine_GUIExitException*)
{
}
} // namespace

void GUIUtility_ExitGUI()
{
    ScriptingObject* exception = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUIExitException));
    scripting_raise_exception(exception);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIExitException, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIExitException",
                   VO2ROD_DEF(System_Exception), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
