/*
 * Passes line colours to the engine and registers the setters for managed code. SetColors goes
 * through the two single setters, so a change to either of them also affects the combined call.
 */
#include "VuruzEngine/CoreModule/LineRenderer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void LineRenderer_set_startColor(VuruzEngine_LineRenderer* self, VuruzEngine_Color value)
{
    // The colour is a by-value parameter, so the address handed over points to this function's own
    // copy and is valid until the call returns.
    Binding::LineRenderer_set_startColor_Injected::Call(reinterpret_cast<ScriptingObject*>(self), &value);
}

void LineRenderer_set_endColor(VuruzEngine_LineRenderer* self, VuruzEngine_Color value)
{
    Binding::LineRenderer_set_endColor_Injected::Call(reinterpret_cast<ScriptingObject*>(self), &value);
}

void LineRenderer_SetColors(VuruzEngine_LineRenderer* self, VuruzEngine_Color start, VuruzEngine_Color end)
{
    LineRenderer_set_startColor(self, start);
    LineRenderer_set_endColor(self, end);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_LineRenderer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "LineRenderer",
                   VO2ROD_DEF(VuruzEngine_Renderer), kTypeAttrPublic)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("set_startColor", LineRenderer_set_startColor, "System.Void", "VuruzEngine.Color", kProperty);
    VO2ROD_METHOD("set_endColor", LineRenderer_set_endColor, "System.Void", "VuruzEngine.Color", kProperty);
    // Unlike the two setters above, this is an ordinary method, so it is registered without the
    // special-name flag.
    VO2ROD_METHOD("SetColors", LineRenderer_SetColors, "System.Void", "VuruzEngine.Color,VuruzEngine.Color",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()
