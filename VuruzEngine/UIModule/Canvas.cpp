/*
 * Gives managed code access to the engine's Canvas and runs the event raised before canvases
 * render. The property functions hold no state: they pass the wrapper to an engine binding and
 * convert the result. The event is one static delegate shared by all canvases. Adding and removing
 * handlers replaces it atomically, so subscribers on several threads do not lose each other's
 * changes, and Canvas_SendWillRenderCanvases invokes whatever delegate is published at that
 * moment. The tables at the end register both types with the scripting runtime.
 */
#include "VuruzEngine/UIModule/Canvas.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/UIModule/UIModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_Canvas* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}

System_MulticastDelegate* AsDelegate(VuruzEngine_Canvas_WillRenderCanvases* handler)
{
    return reinterpret_cast<System_MulticastDelegate*>(handler);
}

// Checks the type of a combined delegate before it goes into the event field. Null passes through,
// since removing the last handler leaves no delegate. Comparing classes for equality is enough
// because WillRenderCanvases is sealed and can have no subclasses.
VuruzEngine_Canvas_WillRenderCanvases* AsHandler(System_MulticastDelegate* combined)
{
    ScriptingClassPtr expected = VO2ROD_CLASS(VuruzEngine_Canvas_WillRenderCanvases);
    if (combined != nullptr && combined->base.header.klass != expected)
    {
        // Words the message like the runtime's own failed cast, naming the actual and the expected
        // type.
        const std::string message = "Unable to cast object of type '" + combined->base.header.klass->fullName +
                                    "' to type '" + expected->fullName + "'.";
        RaiseCorlibException("System", "InvalidCastException", message.c_str());
    }
    return reinterpret_cast<VuruzEngine_Canvas_WillRenderCanvases*>(combined);
}

// Read, combine or remove, publish; again from what the exchange found when another thread won.
void UpdateWillRenderCanvases(VuruzEngine_Canvas_WillRenderCanvases* value, bool add)
{
    VuruzEngine_Canvas_WillRenderCanvases** field = &VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases;
    // Acquire, so that the delegate object's contents are visible along with its pointer.
    VuruzEngine_Canvas_WillRenderCanvases* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        // Combine and Remove return a delegate and leave current unchanged, so a result that loses
        // the race below can simply be dropped.
        VuruzEngine_Canvas_WillRenderCanvases* next =
            AsHandler(add ? ManagedDelegate::Combine(AsDelegate(current), AsDelegate(value))
                          : ManagedDelegate::Remove(AsDelegate(current), AsDelegate(value)));
        // Publishes next if the field still holds current. On failure the call stores the field's
        // real value in current, so the loop needs no new load. Example: two threads add A and B
        // to an empty event and both read null; A is published first, B's exchange fails and finds
        // A, and the second round publishes A and B together. The false asks for the strong form,
        // which does not fail without a real change.
        if (__atomic_compare_exchange_n(field, &current, next, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}

VuruzEngine_Canvas* AsCanvas(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<VuruzEngine_Canvas*>(wrapper);
}

VuruzEngine_Material* AsMaterial(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<VuruzEngine_Material*>(wrapper);
}
} // namespace

void Canvas_ctor(VuruzEngine_Canvas*)
{
    // Behaviour's constructor has nothing to do: the engine binds the wrapper.
}

// Like the other getters here, reads from the engine on each call, so there is no cached copy to
// keep current.
int32_t Canvas_get_renderMode(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_renderMode::Call(Self(self));
}

// The binding returns an integer flag; comparing with 0 turns any nonzero value into true.
bool Canvas_get_isRootCanvas(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_isRootCanvas::Call(Self(self)) != 0;
}

float Canvas_get_scaleFactor(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_scaleFactor::Call(Self(self));
}

// Passes the value on as it is; no range check happens on this side.
void Canvas_set_scaleFactor(VuruzEngine_Canvas* self, float value)
{
    Binding::Canvas_set_scaleFactor::Call(Self(self), value);
}

float Canvas_get_referencePixelsPerUnit(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_referencePixelsPerUnit::Call(Self(self));
}

void Canvas_set_referencePixelsPerUnit(VuruzEngine_Canvas* self, float value)
{
    Binding::Canvas_set_referencePixelsPerUnit::Call(Self(self), value);
}

bool Canvas_get_pixelPerfect(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_pixelPerfect::Call(Self(self)) != 0;
}

int32_t Canvas_get_renderOrder(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_renderOrder::Call(Self(self));
}

bool Canvas_get_overrideSorting(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_overrideSorting::Call(Self(self)) != 0;
}

// The opposite conversion to the getter: the binding expects an integer, so the flag is sent as
// exactly 1 or 0.
void Canvas_set_overrideSorting(VuruzEngine_Canvas* self, bool value)
{
    Binding::Canvas_set_overrideSorting::Call(Self(self), value ? 1 : 0);
}

int32_t Canvas_get_sortingOrder(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_sortingOrder::Call(Self(self));
}

void Canvas_set_sortingOrder(VuruzEngine_Canvas* self, int32_t value)
{
    Binding::Canvas_set_sortingOrder::Call(Self(self), value);
}

int32_t Canvas_get_targetDisplay(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_targetDisplay::Call(Self(self));
}

int32_t Canvas_get_sortingLayerID(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_sortingLayerID::Call(Self(self));
}

void Canvas_set_sortingLayerID(VuruzEngine_Canvas* self, int32_t value)
{
    Binding::Canvas_set_sortingLayerID::Call(Self(self), value);
}

// The channels travel as a plain integer in both directions, so a caller changing part of the
// value has to read it, modify it and write it back.
int32_t Canvas_get_additionalShaderChannels(VuruzEngine_Canvas* self)
{
    return Binding::Canvas_get_additionalShaderChannels::Call(Self(self));
}

void Canvas_set_additionalShaderChannels(VuruzEngine_Canvas* self, int32_t value)
{
    Binding::Canvas_set_additionalShaderChannels::Call(Self(self), value);
}

// The binding returns a generic object pointer; the cast changes the static type and checks
// nothing at run time.
VuruzEngine_Canvas* Canvas_get_rootCanvas(VuruzEngine_Canvas* self)
{
    return AsCanvas(Binding::Canvas_get_rootCanvas::Call(Self(self)));
}

VuruzEngine_Camera* Canvas_get_worldCamera(VuruzEngine_Canvas* self)
{
    return reinterpret_cast<VuruzEngine_Camera*>(Binding::Canvas_get_worldCamera::Call(Self(self)));
}

// Static, so no canvas is needed.
VuruzEngine_Material* Canvas_GetDefaultCanvasMaterial()
{
    return AsMaterial(Binding::Canvas_GetDefaultCanvasMaterial::Call());
}

VuruzEngine_Material* Canvas_GetETC1SupportedCanvasMaterial()
{
    return AsMaterial(Binding::Canvas_GetETC1SupportedCanvasMaterial::Call());
}

// Handlers are shared by all canvases, so adding one here subscribes to the whole process, not to
// a single canvas. A subscriber has to remove its handler itself, or the static field keeps it
// alive.
void Canvas_add_willRenderCanvases(VuruzEngine_Canvas_WillRenderCanvases* value)
{
    UpdateWillRenderCanvases(value, true);
}

// Takes the same retry loop as adding. Removing a handler that is not subscribed leaves the event
// unchanged, following the rules of delegate removal.
void Canvas_remove_willRenderCanvases(VuruzEngine_Canvas_WillRenderCanvases* value)
{
    UpdateWillRenderCanvases(value, false);
}

// Runs the handlers on the calling thread and returns when they are done.
void Canvas_SendWillRenderCanvases()
{
    // Loads the field once and uses that value throughout. Delegates are immutable, so a handler
    // that subscribes or unsubscribes during the call affects the next round, not this one. The
    // acquire pairs with the releasing exchange in UpdateWillRenderCanvases.
    VuruzEngine_Canvas_WillRenderCanvases* handlers =
        __atomic_load_n(&VO2ROD_STATICS(VuruzEngine_Canvas)->willRenderCanvases, __ATOMIC_ACQUIRE);
    // An event without subscribers is null, which is the normal idle case.
    if (handlers == nullptr)
        return;
    ScriptingObject* exception = nullptr;
    // The null argument list fits a delegate without parameters. An exception thrown by a handler
    // comes back through the last argument instead of unwinding through this native code.
    ManagedDelegate::Invoke(AsDelegate(handlers), nullptr, &exception);
    // Raised again here so that the caller sees the handler's failure.
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// Public entry to the same event, for code that needs pending canvas work done now instead of at
// the next render.
void Canvas_ForceUpdateCanvases()
{
    Canvas_SendWillRenderCanvases();
}

// A nested type: its namespace is empty because the declaring type supplies it, and its full name
// is written with a slash, as VuruzEngine.Canvas/WillRenderCanvases.
VO2ROD_CLASS_BEGIN(VuruzEngine_Canvas_WillRenderCanvases, VUZ_UI_MODULE_IMAGE, "", "WillRenderCanvases",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Canvas));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Canvas, VUZ_UI_MODULE_IMAGE, "VuruzEngine", "Canvas", VO2ROD_DEF(VuruzEngine_Behaviour),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_Canvas_StaticFields, willRenderCanvases, "VuruzEngine.Canvas/WillRenderCanvases",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Public plus special name, the flags of property accessors; the constructor shares them
    // because .ctor is a special name too.
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // Adds static for the event's add and remove methods, which take no canvas.
    const uint32_t kStaticProperty = kProperty | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Canvas_ctor, "System.Void", "", kProperty);
    VO2ROD_METHOD("get_renderMode", Canvas_get_renderMode, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_isRootCanvas", Canvas_get_isRootCanvas, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_scaleFactor", Canvas_get_scaleFactor, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_scaleFactor", Canvas_set_scaleFactor, "System.Void", "System.Single", kProperty);
    VO2ROD_METHOD("get_referencePixelsPerUnit", Canvas_get_referencePixelsPerUnit, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_referencePixelsPerUnit", Canvas_set_referencePixelsPerUnit, "System.Void", "System.Single",
                  kProperty);
    VO2ROD_METHOD("get_pixelPerfect", Canvas_get_pixelPerfect, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("get_renderOrder", Canvas_get_renderOrder, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_overrideSorting", Canvas_get_overrideSorting, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("set_overrideSorting", Canvas_set_overrideSorting, "System.Void", "System.Boolean", kProperty);
    VO2ROD_METHOD("get_sortingOrder", Canvas_get_sortingOrder, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_sortingOrder", Canvas_set_sortingOrder, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("get_targetDisplay", Canvas_get_targetDisplay, "System.Int32", "", kProperty);
    VO2ROD_METHOD("get_sortingLayerID", Canvas_get_sortingLayerID, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_sortingLayerID", Canvas_set_sortingLayerID, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("get_rootCanvas", Canvas_get_rootCanvas, "VuruzEngine.Canvas", "", kProperty);
    VO2ROD_METHOD("get_worldCamera", Canvas_get_worldCamera, "VuruzEngine.Camera", "", kProperty);
    // The two material functions are ordinary static methods, so they leave out the special name
    // flag.
    VO2ROD_METHOD("GetDefaultCanvasMaterial", Canvas_GetDefaultCanvasMaterial, "VuruzEngine.Material", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("GetETC1SupportedCanvasMaterial", Canvas_GetETC1SupportedCanvasMaterial, "VuruzEngine.Material", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    // The parameter type must be spelled with the slash form of the nested name, the same as in
    // the field registration above.
    VO2ROD_METHOD("add_willRenderCanvases", Canvas_add_willRenderCanvases, "System.Void",
                  "VuruzEngine.Canvas/WillRenderCanvases", kStaticProperty);
    VO2ROD_METHOD("remove_willRenderCanvases", Canvas_remove_willRenderCanvases, "System.Void",
                  "VuruzEngine.Canvas/WillRenderCanvases", kStaticProperty);
    // Registered as private, so other managed classes go through ForceUpdateCanvases.
    VO2ROD_METHOD("SendWillRenderCanvases", Canvas_SendWillRenderCanvases, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("ForceUpdateCanvases", Canvas_ForceUpdateCanvases, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
