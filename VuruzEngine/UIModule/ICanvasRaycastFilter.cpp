/*
 * Calls the raycast filter's one method through the runtime's interface lookup and registers the
 * interface, so an implementer such as the canvas group answers without the caller knowing its
 * class.
 */
#include "VuruzEngine/UIModule/ICanvasRaycastFilter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

bool ICanvasRaycastFilter_IsRaycastLocationValid(ScriptingObject* filter, VuruzEngine_Vector2 screenPoint,
                                                 VuruzEngine_Camera* eventCamera)
{
    typedef bool (*Function)(ScriptingObject*, VuruzEngine_Vector2, VuruzEngine_Camera*);
    // Index 0 is IsRaycastLocationValid, the only method registered below; the function pointer
    // type must keep matching its signature.
    return reinterpret_cast<Function>(ResolveInterfaceMethod(filter, VO2ROD_CLASS(VuruzEngine_ICanvasRaycastFilter), 0))(
        filter, screenPoint, eventCamera);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_ICanvasRaycastFilter, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "ICanvasRaycastFilter",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("IsRaycastLocationValid", "System.Boolean", "VuruzEngine.Vector2,VuruzEngine.Camera",
                           kMethodAttrPublic);
VO2ROD_CLASS_END()
