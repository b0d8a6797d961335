/*
 * Opens an on-screen keyboard in the engine and forwards later reads and writes to it. Open
 * allocates the managed object, then the constructor packs the options into one argument block and
 * keeps the engine keyboard's address in m_Ptr. The text, active, status and character limit
 * accessors pass the managed object, from which the engine reads that address, so none of these
 * values is cached here. Destroy gives the engine keyboard back, and the finaliser takes the same
 * path for an object nobody destroyed.
 */
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard_InternalConstructorHelperArguments.h"

// Moving m_Ptr, or putting a field between it and the header, stops the build here instead of
// handing the engine a wrong address at run time.
static_assert(offsetof(VuruzEngine_TouchScreenKeyboard, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the keyboard's address from the first field");

namespace
{
// A null keyboard goes to the engine as null, which raises for it; naming a member of null is undefined.
ScriptingObject* Header(VuruzEngine_TouchScreenKeyboard* self)
{
    return self != nullptr ? &self->header : nullptr;
}
} // namespace

void TouchScreenKeyboard_ctor(VuruzEngine_TouchScreenKeyboard* self, ScriptingString* text, int32_t keyboardType,
                              bool autocorrection, bool multiline, bool secure, bool alert,
                              ScriptingString* textPlaceholder, int32_t characterLimit)
{
    // Checked before the cast below, which would not fail by itself: -1 would silently become
    // 4294967295.
    if (keyboardType < 0)
        RaiseCorlibException("System", "OverflowException", "Value was either too large or too small for a UInt32.");
    VuruzEngine_TouchScreenKeyboard_InternalConstructorHelperArguments arguments = {};
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    // The flags cross as whole 32-bit words holding exactly 1 or 0, to match the block's unsigned
    // fields.
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    arguments.characterLimit = characterLimit;
    // The two strings travel beside the block, which holds numbers only. The block is a local, so
    // its address is good for the length of this call. The result is the address that Destroy
    // later releases.
    self->m_Ptr = Binding::TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper::Call(&arguments, text,
                                                                                                   textPlaceholder);
}

VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline, bool secure, bool alert,
                                                          ScriptingString* textPlaceholder, int32_t characterLimit)
{
    // The managed object exists before the constructor runs, so a negative keyboard type raises
    // after this allocation but before any engine keyboard is made, and the caller gets no object
    // back.
    VuruzEngine_TouchScreenKeyboard* keyboard = reinterpret_cast<VuruzEngine_TouchScreenKeyboard*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_TouchScreenKeyboard)));
    TouchScreenKeyboard_ctor(keyboard, text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder,
                             characterLimit);
    return keyboard;
}

VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline, bool secure)
{
    return TouchScreenKeyboard_Open(text, keyboardType, autocorrection, multiline, secure, false,
                                    scripting_string_new(""), 0);
}

VuruzEngine_TouchScreenKeyboard* TouchScreenKeyboard_Open(ScriptingString* text, int32_t keyboardType,
                                                          bool autocorrection, bool multiline)
{
    return TouchScreenKeyboard_Open(text, keyboardType, autocorrection, multiline, false, false,
                                    scripting_string_new(""), 0);
}

// Runs from user code or, through Finalize, from the collector. The zero in m_Ptr is the mark that
// the engine keyboard is already gone.
void TouchScreenKeyboard_Destroy(VuruzEngine_TouchScreenKeyboard* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::TouchScreenKeyboard_Internal_Destroy::Call(self->m_Ptr);
        // Cleared only after the release has returned; without this a later call would release the
        // same address again.
        self->m_Ptr = 0;
    }
    // Reached even when m_Ptr was already zero. With the release done, the collector has no reason
    // to run the finaliser on this object.
    scripting_gc_suppress_finalize(Header(self));
}

void TouchScreenKeyboard_Finalize(VuruzEngine_TouchScreenKeyboard* self)
{
    // System.Object's finaliser, the base, does nothing, so nothing is left to run when this throws.
    TouchScreenKeyboard_Destroy(self);
}

bool TouchScreenKeyboard_get_isSupported()
{
    const int32_t platform = Application_get_platform();
    // Decided from the platform code alone, without asking the engine for a keyboard: code 8 gives
    // true, code 7 gives false.
    return platform == 8 || platform == 11 || platform == 31 || platform == 32;
}

ScriptingString* TouchScreenKeyboard_get_text(VuruzEngine_TouchScreenKeyboard* self)
{
    return Binding::TouchScreenKeyboard_get_text::Call(Header(self));
}

void TouchScreenKeyboard_set_text(VuruzEngine_TouchScreenKeyboard* self, ScriptingString* value)
{
    Binding::TouchScreenKeyboard_set_text::Call(Header(self), value);
}

void TouchScreenKeyboard_set_hideInput(bool value)
{
    // Takes no keyboard object, so the setting is not tied to one instance and can be made before
    // any is opened.
    Binding::TouchScreenKeyboard_set_hideInput::Call(value ? 1 : 0);
}

bool TouchScreenKeyboard_get_active(VuruzEngine_TouchScreenKeyboard* self)
{
    return Binding::TouchScreenKeyboard_get_active::Call(Header(self)) != 0;
}

void TouchScreenKeyboard_set_active(VuruzEngine_TouchScreenKeyboard* self, bool value)
{
    Binding::TouchScreenKeyboard_set_active::Call(Header(self), value ? 1 : 0);
}

int32_t TouchScreenKeyboard_get_status(VuruzEngine_TouchScreenKeyboard* self)
{
    return Binding::TouchScreenKeyboard_get_status::Call(Header(self));
}

void TouchScreenKeyboard_set_characterLimit(VuruzEngine_TouchScreenKeyboard* self, int32_t value)
{
    Binding::TouchScreenKeyboard_set_characterLimit::Call(Header(self), value);
}

bool TouchScreenKeyboard_get_selectionReadable(VuruzEngine_TouchScreenKeyboard* self)
{
    // The answer comes from a field of the managed object and no engine call is made, so the null
    // check that the engine does for the other accessors has to be done here.
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self->m_SelectionReadable;
}

bool TouchScreenKeyboard_get_selectionWritable(VuruzEngine_TouchScreenKeyboard* self)
{
    if (self == nullptr)
        vo2rod_collections::RaiseNullReference();
    return self->m_SelectionWritable;
}

// The receiver is not read: the engine is asked for the selection without being told which
// keyboard, so a null receiver does not raise here.
IntRange TouchScreenKeyboard_get_selectionRange(VuruzEngine_TouchScreenKeyboard*)
{
    // The engine fills both numbers through pointers; starting from zero gives an empty range at 0
    // if it writes nothing.
    IntRange range = {0, 0};
    Binding::TouchScreenKeyboard_GetSelection::Call(&range.start, &range.length);
    return range;
}

void TouchScreenKeyboard_set_selectionRange(VuruzEngine_TouchScreenKeyboard* self, IntRange range)
{
    // Negative values are refused before the text is fetched, so this failure needs no engine
    // call. It also leaves the sum below with two non-negative terms.
    if (range.start < 0 || range.length < 0)
        vo2rod_collections::RaiseArgumentOutOfRange("value", "Selection is out of range.");
    // Fetched afresh so that the limit is the text as it stands now. With a text of 5 characters,
    // start 3 and length 2 end at 5 and pass, while start 3 and length 3 end at 6 and raise. Start
    // 5 with length 0, a caret at the end, passes too.
    ScriptingString* text = TouchScreenKeyboard_get_text(self);
    if (text == nullptr)
        vo2rod_collections::RaiseNullReference();
    // In 64 bits: start + length must not wrap past the text's end.
    if (static_cast<int64_t>(range.start) + range.length > scripting_string_length(text))
        vo2rod_collections::RaiseArgumentOutOfRange("value", "Selection is out of range.");
    // Sent without the keyboard object, as in the getter; self served only to fetch the text for
    // the check.
    Binding::TouchScreenKeyboard_SetSelection::Call(range.start, range.length);
}

// Makes the class known to the runtime by name. Only get_isSupported and Finalize are listed as
// methods; the other functions are reached through their C++ declarations.
VO2ROD_CLASS_BEGIN(VuruzEngine_TouchScreenKeyboard, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TouchScreenKeyboard",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SelectionReadable, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_SelectionWritable, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("get_isSupported", TouchScreenKeyboard_get_isSupported, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    // The collector runs the finaliser by name.
    VO2ROD_METHOD("Finalize", TouchScreenKeyboard_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
