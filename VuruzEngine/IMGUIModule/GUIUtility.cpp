/*
 * Brackets each GUI pass and gives GUI code its control ids, focus, clipboard and per-control
 * state. GUIUtility_BeginGUI records the skin mode and the instance id in statics, and
 * GUIUtility_EndGUI or GUIUtility_EndGUIFromException closes the pass with the engine's exit call.
 * Ids, the hot control and the keyboard control live in the engine and are reached by internal
 * calls. Events, capture and change notices go to optional delegates held in the statics, and a
 * missing delegate means that nothing is done.
 */
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUIContent.h"
#include "VuruzEngine/IMGUIModule/GUIExitException.h"
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIStateObjectCache.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

// Has no instance fields: the class's own state is in its statics.
struct VuruzEngine_GUIUtility
{
    ScriptingObject header;
};

namespace
{
// Class initialization comes first, as the statics may not be ready before it.
VuruzEngine_GUIUtility_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUIUtility));
    return VO2ROD_STATICS(VuruzEngine_GUIUtility);
}

// The invoke call hands a script exception back through a pointer. It is raised again here, so
// callers see it as if they had called the delegate directly and get a result only on success.
ScriptingObject* RunHook(ScriptingObject* hook, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* result =
        ManagedDelegate::Invoke(reinterpret_cast<System_MulticastDelegate*>(hook), arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// A null result counts as false, so there is no attempt to unbox it.
bool BoolResult(ScriptingObject* boxed)
{
    return boxed != nullptr && *static_cast<bool*>(scripting_object_unbox(boxed));
}

// GUIUtility_GetControlID is overloaded; these three forwarders have distinct names, so the method
// table can refer to each without ambiguity.
int32_t ControlIDFromRect(int32_t hint, int32_t focus, VuruzEngine_Rect rect)
{
    return GUIUtility_GetControlID(hint, focus, rect);
}
int32_t ControlIDFromHint(int32_t hint, int32_t focus)
{
    return GUIUtility_GetControlID(hint, focus);
}
int32_t ControlIDFromFocus(int32_t focus)
{
    return GUIUtility_GetControlID(focus);
}
} // namespace

// The statics are set before anything else because later steps read them:
// GUIUtility_GetDefaultSkin uses the skin mode, and GUIUtility_EndGUI uses the id to select the
// layout cache. The changed flag is cleared so that a change from an earlier pass does not show up
// in this one.
void GUIUtility_BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    VuruzEngine_GUIUtility_StaticFields* statics = Statics();
    statics->s_SkinMode = skinMode;
    statics->s_OriginalID = instanceID;
    GUI_set_skin(nullptr);
    Binding::GUI_set_changed::Call(0);
    if (useGUILayout != 0)
        GUILayoutUtility_BeginFrame(instanceID);
}

// The engine's exit call has to run once whether or not the closing work raises a script
// exception. It stands after the try block, not inside it, so that a failure in the call itself
// cannot lead to a second one.
void GUIUtility_EndGUI(int32_t layoutType)
{
    try
    {
        // Layout is computed during the Layout event alone. Type 2 lays out the full screen and
        // type 1 the screen; 0 and other values compute nothing.
        if (layoutType != 0 && Event_get_type(Event_get_current()) == kEventLayout)
        {
            if (layoutType == 2)
                GUILayoutUtility_LayoutFullScreen();
            else if (layoutType == 1)
                GUILayoutUtility_LayoutScreen();
        }
        // Goes back to the cache of the id given to GUIUtility_BeginGUI, in case code during the
        // pass selected another. It follows the layout step, which works on the cache selected
        // until then.
        GUILayoutUtility_SelectCache(Statics()->s_OriginalID, false);
        GUIContent_ClearStaticCache();
    }
    catch (const ManagedException&)
    {
        Binding::GUIUtility_Internal_ExitGUI::Call();
        // Passes the same exception on after the exit call, so the caller still learns of the
        // failure.
        throw;
    }
    Binding::GUIUtility_Internal_ExitGUI::Call();
}

// Closes the pass first and judges the exception second, so the exit call is made for real errors
// too. True means the exception was a deliberate exit from the GUI.
bool GUIUtility_EndGUIFromException(ScriptingObject* exception)
{
    Binding::GUIUtility_Internal_ExitGUI::Call();
    return GUIUtility_IsExitException(exception);
}

// Reflection wraps exceptions, possibly several times, so the wrappers are peeled off first: an
// exit exception inside two wrappers gives true. A wrapper with no inner exception ends the loop
// and gives false, as does null. Both class tests are by identity, so derived classes do not
// match.
bool GUIUtility_IsExitException(ScriptingObject* exception)
{
    ScriptingClass* wrapper = VO2ROD_CLASS(System_Reflection_TargetInvocationException);
    while (exception != nullptr && scripting_object_get_class(exception) == wrapper &&
           reinterpret_cast<System_Exception*>(exception)->_innerException != nullptr)
        exception = &reinterpret_cast<System_Exception*>(exception)->_innerException->header;
    return exception != nullptr && scripting_object_get_class(exception) == VO2ROD_CLASS(VuruzEngine_GUIExitException);
}

// Leaves the decision to the delegate; without one the answer is false. Unlike
// GUIUtility_EndGUIFromException, it makes no exit call of its own.
bool GUIUtility_EndContainerGUIFromException(ScriptingObject* exception)
{
    ScriptingObject* hook = Statics()->endContainerGUIFromException;
    if (hook == nullptr)
        return false;
    // An object argument is passed as its own pointer, while the plain values in
    // GUIUtility_ProcessEvent are passed by address.
    void* arguments[] = {exception};
    return BoolResult(RunHook(hook, arguments));
}

// False means that no delegate is set or that the delegate did not report true.
bool GUIUtility_ProcessEvent(int32_t instanceID, intptr_t nativeEventPtr)
{
    ScriptingObject* hook = Statics()->processEvent;
    if (hook == nullptr)
        return false;
    // These are the addresses of the parameters themselves, which stay valid because the delegate
    // runs before this function returns.
    void* arguments[] = {&instanceID, &nativeEventPtr};
    return BoolResult(RunHook(hook, arguments));
}

// The delegate takes no arguments, so a null argument array is enough; the two capture functions
// work the same way.
void GUIUtility_MarkGUIChanged()
{
    if (ScriptingObject* hook = Statics()->guiChanged)
        RunHook(hook, nullptr);
}

void GUIUtility_TakeCapture()
{
    if (ScriptingObject* hook = Statics()->takeCapture)
        RunHook(hook, nullptr);
}

// Runs the delegate named releaseCapture, the counterpart of takeCapture.
void GUIUtility_RemoveCapture()
{
    if (ScriptingObject* hook = Statics()->releaseCapture)
        RunHook(hook, nullptr);
}

int32_t GUIUtility_get_originalID()
{
    return Statics()->s_OriginalID;
}

// A depth of zero or less means that no GUI pass is running, and the call ends in an argument
// exception.
void GUIUtility_CheckOnGUI()
{
    if (GUIUtility_get_guiDepth() <= 0)
        RaiseArgumentException("You can only call GUI functions from inside OnGUI.", nullptr);
}

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus, VuruzEngine_Rect position)
{
    return Binding::GUIUtility_GetControlID_Injected::Call(hint, focus, &position);
}

// The shorter overloads fill in defaults step by step: a call with focus alone uses hint 0 and
// then an empty rectangle at the origin, and ends in the same engine call.
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus)
{
    return GUIUtility_GetControlID(hint, focus, VuruzEngine_Rect{0.0f, 0.0f, 0.0f, 0.0f});
}

int32_t GUIUtility_GetControlID(int32_t focus)
{
    return GUIUtility_GetControlID(0, focus);
}

// The value is fetched from the engine at each call, so code that compares an id with it sees the
// latest change.
int32_t GUIUtility_get_hotControl()
{
    return Binding::GUIUtility_Internal_GetHotControl::Call();
}

void GUIUtility_set_hotControl(int32_t value)
{
    Binding::GUIUtility_Internal_SetHotControl::Call(value);
}

int32_t GUIUtility_get_keyboardControl()
{
    return Binding::GUIUtility_Internal_GetKeyboardControl::Call();
}

void GUIUtility_set_keyboardControl(int32_t value)
{
    Binding::GUIUtility_Internal_SetKeyboardControl::Call(value);
}

int32_t GUIUtility_get_guiDepth()
{
    return Binding::GUIUtility_get_guiDepth::Call();
}

float GUIUtility_get_pixelsPerPoint()
{
    return Binding::GUIUtility_get_pixelsPerPoint::Call();
}

void GUIUtility_set_mouseUsed(bool value)
{
    Binding::GUIUtility_set_mouseUsed::Call(value ? 1 : 0);
}

void GUIUtility_set_textFieldInput(bool value)
{
    Binding::GUIUtility_set_textFieldInput::Call(value ? 1 : 0);
}

ScriptingString* GUIUtility_get_systemCopyBuffer()
{
    return Binding::GUIUtility_get_systemCopyBuffer::Call();
}

void GUIUtility_set_systemCopyBuffer(ScriptingString* value)
{
    Binding::GUIUtility_set_systemCopyBuffer::Call(value);
}

// Asks for the skin of the mode stored by GUIUtility_BeginGUI. The result is checked before the
// cast, and anything not exactly of the skin class gives null, so callers must allow for that.
VuruzEngine_GUISkin* GUIUtility_GetDefaultSkin()
{
    ScriptingObject* skin = Binding::GUIUtility_Internal_GetDefaultSkin::Call(Statics()->s_SkinMode);
    if (skin == nullptr || scripting_object_get_class(skin) != VO2ROD_CLASS(VuruzEngine_GUISkin))
        return nullptr;
    return reinterpret_cast<VuruzEngine_GUISkin*>(skin);
}

// The same id and class give back the same object, so a control can keep its state between events;
// asking with another class replaces the record.
ScriptingObject* GUIUtility_GetStateObject(ScriptingClass* type, int32_t controlID)
{
    return GUIStateObjectCache_Get(type, controlID);
}

namespace
{
// Scripts pass a type object, which is turned into the runtime class that the native function
// expects.
ScriptingObject* StateObjectFor(ScriptingObject* type, int32_t controlID)
{
    return GUIUtility_GetStateObject(scripting_class_from_type_object(type), controlID);
}
} // namespace

// Keep the type strings in step with the C++ signatures by hand, as the compiler cannot compare
// them.
VO2ROD_CLASS_BEGIN(VuruzEngine_GUIUtility, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIUtility", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    typedef VuruzEngine_GUIUtility_StaticFields Statics;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_SkinMode, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_OriginalID, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, takeCapture, "System.Action", hidden);
    VO2ROD_STATIC_FIELD(Statics, releaseCapture, "System.Action", hidden);
    // This delegate and endContainerGUIFromException are declared as plain objects, since they
    // take arguments and return a value, which System.Action does not; RunHook casts them when
    // they run.
    VO2ROD_STATIC_FIELD(Statics, processEvent, "System.Object", hidden);
    VO2ROD_STATIC_FIELD(Statics, endContainerGUIFromException, "System.Object", hidden);
    VO2ROD_STATIC_FIELD(Statics, guiChanged, "System.Action", hidden);
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    const uint32_t property = api | kMethodAttrSpecialName;
    VO2ROD_METHOD("BeginGUI", GUIUtility_BeginGUI, "System.Void", "System.Int32,System.Int32,System.Int32", entry);
    VO2ROD_METHOD("EndGUI", GUIUtility_EndGUI, "System.Void", "System.Int32", entry);
    VO2ROD_METHOD("EndGUIFromException", GUIUtility_EndGUIFromException, "System.Boolean", "System.Exception", entry);
    VO2ROD_METHOD("EndContainerGUIFromException", GUIUtility_EndContainerGUIFromException, "System.Boolean",
                  "System.Exception", entry);
    VO2ROD_METHOD("ProcessEvent", GUIUtility_ProcessEvent, "System.Boolean", "System.Int32,System.IntPtr", entry);
    VO2ROD_METHOD("MarkGUIChanged", GUIUtility_MarkGUIChanged, "System.Void", "", entry);
    VO2ROD_METHOD("TakeCapture", GUIUtility_TakeCapture, "System.Void", "", entry);
    VO2ROD_METHOD("RemoveCapture", GUIUtility_RemoveCapture, "System.Void", "", entry);
    // The three overloads share one name for scripts and are told apart by their parameter
    // strings.
    VO2ROD_METHOD("GetControlID", ControlIDFromFocus, "System.Int32", "VuruzEngine.FocusType", api);
    VO2ROD_METHOD("GetControlID", ControlIDFromHint, "System.Int32", "System.Int32,VuruzEngine.FocusType", api);
    VO2ROD_METHOD("GetControlID", ControlIDFromRect, "System.Int32", "System.Int32,VuruzEngine.FocusType,VuruzEngine.Rect",
                  api);
    VO2ROD_METHOD("GetStateObject", StateObjectFor, "System.Object", "System.Type,System.Int32", api);
    VO2ROD_METHOD("get_hotControl", GUIUtility_get_hotControl, "System.Int32", "", property);
    VO2ROD_METHOD("set_hotControl", GUIUtility_set_hotControl, "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_keyboardControl", GUIUtility_get_keyboardControl, "System.Int32", "", property);
    VO2ROD_METHOD("set_keyboardControl", GUIUtility_set_keyboardControl, "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_systemCopyBuffer", GUIUtility_get_systemCopyBuffer, "System.String", "", property);
    VO2ROD_METHOD("set_systemCopyBuffer", GUIUtility_set_systemCopyBuffer, "System.Void", "System.String", property);
VO2ROD_CLASS_END()

struct VuruzEngine_FocusType
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_FocusType);
VO2ROD_ENUM_BEGIN(VuruzEngine_FocusType, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "FocusType", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
