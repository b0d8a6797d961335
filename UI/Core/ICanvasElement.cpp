/*
 * Lets native code call the five methods of a canvas element without knowing its class. Each
 * wrapper has Slot find the element's own implementation by its index in the interface, casts the
 * address to the matching signature and calls it. The interface block at the end declares the
 * methods to the scripting runtime, and its order defines those indices.
 */
#include "UI/Core/ICanvasElement.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// Slots follow the declaration below.
enum : uint32_t
{
    kSlotRebuild = 0,
    kSlotTransform = 1,
    kSlotLayoutComplete = 2,
    kSlotGraphicUpdateComplete = 3,
    kSlotIsDestroyed = 4,
};

// The result is untyped: each caller's cast must agree with the return type and parameters
// declared for that slot.
void* Slot(ScriptingObject* element, uint32_t slot)
{
    return ResolveInterfaceMethod(element, VO2ROD_CLASS(VuruzEngine_UI_ICanvasElement), slot);
}
} // namespace

void ICanvasElement_Rebuild(ScriptingObject* element, int32_t stage)
{
    // The element is passed again as the first argument, because the resolved method is a plain
    // function that takes its object explicitly.
    reinterpret_cast<void (*)(ScriptingObject*, int32_t)>(Slot(element, kSlotRebuild))(element, stage);
}

VuruzEngine_Transform* ICanvasElement_get_transform(ScriptingObject* element)
{
    return reinterpret_cast<VuruzEngine_Transform* (*)(ScriptingObject*)>(Slot(element, kSlotTransform))(element);
}

void ICanvasElement_LayoutComplete(ScriptingObject* element)
{
    reinterpret_cast<void (*)(ScriptingObject*)>(Slot(element, kSlotLayoutComplete))(element);
}

void ICanvasElement_GraphicUpdateComplete(ScriptingObject* element)
{
    reinterpret_cast<void (*)(ScriptingObject*)>(Slot(element, kSlotGraphicUpdateComplete))(element);
}

bool ICanvasElement_IsDestroyed(ScriptingObject* element)
{
    return reinterpret_cast<bool (*)(ScriptingObject*)>(Slot(element, kSlotIsDestroyed))(element);
}

// Order matters here: a method inserted before LayoutComplete would take index 2, and
// kSlotLayoutComplete would then call the wrong one.
VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_ICanvasElement, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ICanvasElement",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("Rebuild", "System.Void", "VuruzEngine.UI.CanvasUpdate", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("get_transform", "VuruzEngine.Transform", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("LayoutComplete", "System.Void", "", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("GraphicUpdateComplete", "System.Void", "", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("IsDestroyed", "System.Boolean", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
