/*
 * Sends the IMaskable and IClippable calls to whichever method the receiver's class supplies, and
 * registers both interfaces with the scripting runtime. A wrapper resolves the native pointer by
 * interface and slot number, then calls it with the receiver as first argument. The slot numbers
 * and the registrations at the end depend on each other's order.
 */
#include "UI/Widgets/MaskInterfaces.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// IClippable's slots, in declaration order.
enum
{
    // Each value is a method's position in the IClippable registration below, so a method added or
    // moved there must be added or moved here too. The two getters hold slots 0 and 2 even though
    // no wrapper uses them.
    kGameObjectSlot,
    kRecalculateClippingSlot,
    kRectTransformSlot,
    kCullSlot,
    kSetClipRectSlot,
};

// The cast is unchecked: F must spell out the receiver and each argument exactly as the registered
// signature has them.
template <typename F>
F Slot(ScriptingObject* receiver, int slot)
{
    return reinterpret_cast<F>(ResolveInterfaceMethod(receiver, VO2ROD_CLASS(VuruzEngine_UI_IClippable), slot));
}
} // namespace

void IMaskable_RecalculateMasking(ScriptingObject* maskable)
{
    // RecalculateMasking is the interface's single method, hence slot 0.
    reinterpret_cast<void (*)(ScriptingObject*)>(
        ResolveInterfaceMethod(maskable, VO2ROD_CLASS(VuruzEngine_UI_IMaskable), 0))(maskable);
}

void IClippable_RecalculateClipping(ScriptingObject* clippable)
{
    Slot<void (*)(ScriptingObject*)>(clippable, kRecalculateClippingSlot)(clippable);
}

void IClippable_Cull(ScriptingObject* clippable, VuruzEngine_Rect clipRect, bool validRect)
{
    Slot<void (*)(ScriptingObject*, VuruzEngine_Rect, bool)>(clippable, kCullSlot)(clippable, clipRect, validRect);
}

void IClippable_SetClipRect(ScriptingObject* clippable, VuruzEngine_Rect clipRect, bool validRect)
{
    Slot<void (*)(ScriptingObject*, VuruzEngine_Rect, bool)>(clippable, kSetClipRectSlot)(clippable, clipRect, validRect);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IMaskable, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IMaskable", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("RecalculateMasking", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IClippable, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IClippable", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("get_gameObject", "VuruzEngine.GameObject", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("RecalculateClipping", "System.Void", "", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("get_rectTransform", "VuruzEngine.RectTransform", "",
                           kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("Cull", "System.Void", "VuruzEngine.Rect,System.Boolean", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("SetClipRect", "System.Void", "VuruzEngine.Rect,System.Boolean", kMethodAttrPublic);
VO2ROD_CLASS_END()
