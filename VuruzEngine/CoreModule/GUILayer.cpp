/*
 * Registers VuruzEngine.GUILayer and forwards its hit tests to the engine. Both public overloads
 * end in one native call: the three-component form reduces its point to two components, and the
 * two-component form passes that point on by address.
 */
#include "VuruzEngine/CoreModule/GUILayer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
VuruzEngine_GUIElement* HitTest_Injected(VuruzEngine_GUILayer* self, VuruzEngine_Vector2* screenPosition)
{
    return reinterpret_cast<VuruzEngine_GUIElement*>(
        Binding::GUILayer_HitTest_Injected::Call(reinterpret_cast<ScriptingObject*>(self), screenPosition));
}

// Registered members that are overloads in C++.
VuruzEngine_GUIElement* HitTest_Vector3(VuruzEngine_GUILayer* self, VuruzEngine_Vector3 screenPosition)
{
    // The parameter's type selects the overload; the separate name gives the registration an
    // unambiguous function.
    return GUILayer_HitTest(self, screenPosition);
}
VuruzEngine_GUIElement* HitTest_Vector2(VuruzEngine_GUILayer* self, VuruzEngine_Vector2 screenPosition)
{
    return GUILayer_HitTest(self, screenPosition);
}
} // namespace

void GUILayer_ctor(VuruzEngine_GUILayer*)
{
    // Behaviour's constructor has nothing to do: the engine binds the wrapper.
}

VuruzEngine_GUIElement* GUILayer_HitTest(VuruzEngine_GUILayer* self, VuruzEngine_Vector3 screenPosition)
{
    // Only x and y go on, so (120, 45, 7) tests the same point as (120, 45).
    return GUILayer_HitTest(self, VuruzEngine_Vector2{screenPosition.x, screenPosition.y});
}

VuruzEngine_GUIElement* GUILayer_HitTest(VuruzEngine_GUILayer* self, VuruzEngine_Vector2 screenPosition)
{
    // The address is that of the by-value parameter, so it is valid only until this call returns.
    return HitTest_Injected(self, &screenPosition);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GUILayer",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kPublic = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", GUILayer_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Both entries share the managed name HitTest and are told apart by their parameter type
    // alone.
    VO2ROD_METHOD("HitTest", HitTest_Vector3, "VuruzEngine.GUIElement", "VuruzEngine.Vector3", kPublic);
    VO2ROD_METHOD("HitTest", HitTest_Vector2, "VuruzEngine.GUIElement", "VuruzEngine.Vector2", kPublic);
VO2ROD_CLASS_END()
