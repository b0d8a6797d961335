/*
 * Turns a script's hit test into a native one: it resolves the layer, copies the point from the
 * raw pointer and wraps the element found for the script.
 */
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

ScriptingObjectPtr InternalCalls::GUILayer_HitTest_Injected(ScriptingObjectPtr self, void* screenPosition)
{
    GUILayer& layer = GetRequiredEngineObject<GUILayer>(self);
    const Vector2f point = *static_cast<const Vector2f*>(screenPosition);
    return GetOrCreateScriptingWrapper(layer.HitTest(point));
}
